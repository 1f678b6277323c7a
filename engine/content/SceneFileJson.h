#pragma once
// JSON side of scene files: reading and parsing with size limits, and the
// plain conversions from JSON to reflected values.
#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/core/Value.h"

namespace engine::scene_file {

// Object keys keep file order, so the first problem reported is the first in the file.
using Json = nlohmann::ordered_json;

constexpr std::size_t kMaxFileBytes = std::size_t{32} << 20;
constexpr int kMaxJsonDepth = 256;

// "SCENE: [label]: problem"
std::string file_error(const std::string& label, const std::string& problem);

// Reads a whole regular file of at most kMaxFileBytes; problem says why not.
bool read_text_file(const std::string& path, std::string& out, std::string& problem);

// Parses text as JSON; the error names the label and where nlohmann stopped.
bool parse_json(const std::string& text, const std::string& label, Json& out, std::string& error);

// A short form of a JSON value for messages.
std::string describe_json(const Json& value);

bool json_int32(const Json& value, std::int32_t& out);
// Any JSON number that fits a float.
bool json_float(const Json& value, float& out);
// [x, y, z] of numbers.
bool json_vec3(const Json& value, Vec3& out);
// A boolean, number or string as a Value (event arguments).
bool json_plain_value(const Json& value, Value& out);

}  // namespace engine::scene_file
