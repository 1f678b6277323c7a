#pragma once
// Reading the arguments of scenario commands; each returns false with a
// message that says what the argument should have been.
#include <cstdint>
#include <string>

#include "app/ScenarioSyntax.h"
#include "engine/core/Value.h"

namespace engine {
class Runtime;
}

namespace app {

// A frame length or a number of seconds: finite, 0 to this many seconds.
inline constexpr double kMaxSeconds = 3600.0;
// What compares equal for numbers.
inline constexpr double kTolerance = 1e-4;

bool number_arg(const Token& token, double& out, std::string& error);
bool int32_arg(const Token& token, std::int32_t& out, std::string& error);
bool bool_arg(const Token& token, bool& out, std::string& error);
bool string_arg(const Token& token, std::string& out, std::string& error);
// A duration: a number from 0 to kMaxSeconds.
bool seconds_arg(const Token& token, double& out, std::string& error);
// NAME or INDEX of a scene in the build list.
bool scene_arg(const Token& token, const engine::Runtime& runtime, int& index, std::string& error);

// A number as the engine holds it: a 32-bit integer when it is one, else a
// 32-bit float (out of its range is an error).
bool number_value(const Literal& literal, engine::Value& out, std::string& error);
bool nearly_equal(double a, double b);
// A number as messages show it: up to seven significant digits.
std::string number_text(double v);

}  // namespace app
