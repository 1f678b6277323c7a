/*
 * Turns the words of a command into typed values, giving a one-line reason when a word does not
 * fit. Quoting is part of the type: numbers and booleans must be bare, strings must be quoted, and
 * a scene may be either. The token readers touch `error` only on failure, so its text matters only
 * after a false return.
 */
#include "app/CommandArgs.h"

#include <cfloat>
#include <cmath>
#include <cstdio>

#include "engine/core/Runtime.h"

namespace app {

bool number_arg(const Token& token, double& out, std::string& error) {
    if (!token.quoted && parse_number(token.text, out)) return true;
    error = "'" + token.text + "' is not a number";
    return false;
}

bool int32_arg(const Token& token, std::int32_t& out, std::string& error) {
    if (!token.quoted && parse_int32(token.text, out)) return true;
    error = "'" + token.text + "' is not a 32-bit integer";
    return false;
}

bool bool_arg(const Token& token, bool& out, std::string& error) {
    if (!token.quoted && (token.text == "true" || token.text == "false")) {
        out = token.text == "true";
        return true;
    }
    error = "'" + token.text + "' is not true or false";
    return false;
}

bool string_arg(const Token& token, std::string& out, std::string& error) {
    if (token.quoted) {
        out = token.text;
        return true;
    }
    error = "'" + token.text + "' must be a string in double quotes";
    return false;
}

bool seconds_arg(const Token& token, double& out, std::string& error) {
    if (!number_arg(token, out, error)) return false;
    // An out-of-range number is still left in `out`, so callers must go by the return value.
    if (out >= 0.0 && out <= kMaxSeconds) return true;
    error = "'" + token.text + "' is outside 0 to " + std::to_string(static_cast<int>(kMaxSeconds)) + " seconds";
    return false;
}

// A bare integer is read as an index even if a scene has that name; quoting it, as in "2", looks
// it up as a name. With 4 scenes, 3 is the last index accepted.
bool scene_arg(const Token& token, const engine::Runtime& runtime, int& index, std::string& error) {
    const int count = static_cast<int>(runtime.build_list().size());
    std::int32_t number = 0;
    if (!token.quoted && parse_int32(token.text, number)) {
        index = number;
        if (index >= 0 && index < count) return true;
        error = "scene index " + token.text + " is not in the build list (" + std::to_string(count) + " scenes)";
        return false;
    }
    index = runtime.scene_index(token.text);
    if (index >= 0) return true;
    error = "no scene named " + quote(token.text) + " in the build list";
    return false;
}

bool number_value(const Literal& literal, engine::Value& out, std::string& error) {
    if (literal.kind != Literal::Kind::integer && literal.kind != Literal::Kind::number) {
        error = "'" + literal.text + "' is not a number";
        return false;
    }
    const double d = literal.number;
    // A whole number beyond 32 bits falls through to float: 3000000000 is above INT32_MAX, so it
    // is stored as 3e9f.
    if (literal.kind == Literal::Kind::integer && d >= INT32_MIN && d <= INT32_MAX) {
        out = engine::Value(static_cast<std::int32_t>(d));
        return true;
    }
    // Checked before the cast, because converting a double that float cannot hold is undefined.
    if (std::fabs(d) > FLT_MAX) {
        error = literal.text + " is out of the range of a 32-bit number";
        return false;
    }
    out = engine::Value(static_cast<float>(d));
    return true;
}

// The tolerance is absolute, not scaled: 1.00005 equals 1, and 5000.001 differs from 5000.
bool nearly_equal(double a, double b) { return std::fabs(a - b) <= kTolerance; }

std::string number_text(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.7g", v);
    return buf;
}

}  // namespace app
