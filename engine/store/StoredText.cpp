/*
 * Turns a stored value into text tagged with its type and back again. Parsing strips the tag
 * first, and the tag picks the conversion for the remainder. A string's remainder is taken as it
 * is, even when empty, while a number must pass syntax and range checks first.
 */
#include "engine/store/StoredText.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {

bool starts_with(const std::string& text, const char* prefix, std::string& rest) {
    const std::string p(prefix);
    if (text.compare(0, p.size(), p) != 0) return false;
    rest = text.substr(p.size());
    return true;
}

}  // namespace

std::string stored_text(const StoredValue& value) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) return "int:" + std::to_string(*i);
    if (const auto* f = std::get_if<float>(&value)) {
        char buffer[48];
        // Nine significant digits tell any two floats apart: 0.1f becomes 0.100000001.
        std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(*f));
        return std::string("float:") + buffer;
    }
    return "string:" + std::get<std::string>(value);
}

bool parse_stored_text(const std::string& text, StoredValue& out, std::string& error) {
    std::string rest;
    if (starts_with(text, "string:", rest)) {
        out = rest;
        return true;
    }
    const bool is_int = starts_with(text, "int:", rest);
    // Once int: has matched, the float: test is skipped and rest keeps the digits.
    if (!is_int && !starts_with(text, "float:", rest)) {
        error = "not int:, float: or string: followed by the value";
        return false;
    }
    // strtoll and strtof skip leading blanks, and an empty remainder would pass the end check as
    // 0.
    if (rest.empty() || rest.front() == ' ' || rest.front() == '\t' || rest.front() == '\n') {
        error = "no number after the type";
        return false;
    }
    // A successful conversion leaves errno untouched, so an old ERANGE would look like overflow.
    errno = 0;
    char* end = nullptr;
    if (is_int) {
        const long long v = std::strtoll(rest.c_str(), &end, 10);
        if (*end != '\0') {
            error = "'" + rest + "' is not a whole number";
            return false;
        }
        // 2147483648 fits a long long without ERANGE, so the bounds must be compared too.
        if (errno == ERANGE || v < INT32_MIN || v > INT32_MAX) {
            error = rest + " does not fit 32 bits";
            return false;
        }
        out = static_cast<std::int32_t>(v);
        return true;
    }
    const float v = std::strtof(rest.c_str(), &end);
    if (*end != '\0') {
        error = "'" + rest + "' is not a number";
        return false;
    }
    // Written infinities read back ("inf"); a finite number too large for a float does not fit.
    if (errno == ERANGE && std::isinf(v)) {
        error = rest + " does not fit a 32-bit float";
        return false;
    }
    out = v;
    return true;
}

}  // namespace engine
