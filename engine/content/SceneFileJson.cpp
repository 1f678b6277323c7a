/*
 * Reads scene text from disk, parses it into a JSON tree and converts single JSON values to engine
 * types. parse_json() checks size and nesting before the parser runs, and watches the parser's
 * events for repeated keys. The json_* converters return false instead of rounding or clamping a
 * value that is out of range, and leave the wording of the error to the caller.
 */
#include "engine/content/SceneFileJson.h"

#include <cfloat>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <set>
#include <system_error>
#include <vector>

namespace engine::scene_file {

namespace {

// nlohmann parses iteratively, but everything that walks the tree afterwards
// recurses: refuse deep nesting before parsing. Exact for valid JSON.
bool nesting_within_limit(const std::string& text) {
    // Brackets count only outside strings, so {"a": "[["} has depth 1. The escaped flag keeps \"
    // from ending a string early.
    int depth = 0;
    bool in_string = false;
    bool escaped = false;
    for (const char c : text) {
        if (in_string) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) return false;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // A stray closing bracket must not take the depth below zero; the parser reports it
            // afterwards.
            --depth;
        }
    }
    return true;
}

// Walks the parser's events to find a key given twice in one object, which
// nlohmann would settle silently by keeping the last value.
class DuplicateKeyFinder {
public:
    // Returns true for every event because false would make nlohmann drop the value from the tree.
    bool on_event(Json::parse_event_t event, const Json& parsed) {
        using Event = Json::parse_event_t;
        switch (event) {
            // child_segment() runs before the push, so it reads the enclosing frame and names the
            // new container by its place there.
            case Event::object_start: frames_.push_back({true, child_segment()}); break;
            case Event::array_start: frames_.push_back({false, child_segment()}); break;
            case Event::object_end:
            case Event::array_end:
                if (!frames_.empty()) frames_.pop_back();
                break;
            case Event::key: note_key(parsed.get<std::string>()); break;
            // Called only for its side effect: a plain value in an array must advance the index
            // too, or later elements would be misnamed.
            case Event::value: child_segment(); break;
        }
        return true;
    }
    const std::string& problem() const { return problem_; }

private:
    // One open object or array. next_index is used for arrays and keys for objects.
    struct Frame {
        bool object;
        std::string segment;
        std::size_t next_index = 0;
        std::set<std::string> keys;
    };

    // The JSON pointer segment of the value that starts now (~ and / escaped).
    std::string child_segment() {
        if (frames_.empty()) return "";
        Frame& top = frames_.back();
        if (!top.object) return std::to_string(top.next_index++);
        std::string out;
        for (const char c : key_) out += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
        return out;
    }

    void note_key(const std::string& key) {
        key_ = key;
        // Only the first duplicate is kept. The insert comes last in the condition and fails
        // exactly when this object already has the key.
        if (frames_.empty() || !problem_.empty() || frames_.back().keys.insert(key).second) return;
        std::string where;
        // Starts at 1 because the root has no segment. In {"objects": [{"a": 1}, {"a": 1, "a":
        // 2}]} the frames below the root are "objects" and "1", giving: duplicate key "a" in
        // /objects/1.
        for (std::size_t i = 1; i < frames_.size(); ++i) where += "/" + frames_[i].segment;
        problem_ = "duplicate key \"" + key + "\" in " + (where.empty() ? "the top-level object" : where);
    }

    std::vector<Frame> frames_;
    // The latest key read, which names the value that follows it.
    std::string key_;
    std::string problem_;
};

// nlohmann's messages start with "[json.exception.parse_error.101] ".
std::string without_exception_tag(const std::string& what) {
    if (what.rfind("[json.exception.", 0) != 0) return what;
    const std::size_t close = what.find("] ");
    // Skips the bracket and the space after it; a message without that ending is returned whole.
    return close == std::string::npos ? what : what.substr(close + 2);
}

}  // namespace

std::string file_error(const std::string& label, const std::string& problem) {
    return "SCENE: [" + label + "]: " + problem;
}

// On failure problem names the path but carries no SCENE prefix; file_error() can add that.
bool read_text_file(const std::string& path, std::string& out, std::string& problem) {
    namespace fs = std::filesystem;
    // With an error_code the filesystem calls report failure here instead of throwing.
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        problem = "cannot read " + path;
        return false;
    }
    const auto size = fs::file_size(path, ec);
    if (ec) {
        problem = "cannot read " + path;
        return false;
    }
    // Checked before opening, so an oversized file is not read into memory.
    if (size > kMaxFileBytes) {
        problem = path + " is larger than 32 MiB";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problem = "cannot read " + path;
        return false;
    }
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        problem = "cannot read " + path;
        return false;
    }
    return true;
}

// The size is checked again because the text need not have come from read_text_file(). Use out
// only when this returns true: with a duplicate key it has already been filled.
bool parse_json(const std::string& text, const std::string& label, Json& out, std::string& error) {
    if (text.size() > kMaxFileBytes) {
        error = file_error(label, "the file is larger than 32 MiB");
        return false;
    }
    if (!nesting_within_limit(text)) {
        error = file_error(label, "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
        return false;
    }
    DuplicateKeyFinder duplicates;
    try {
        out = Json::parse(text, [&](int, Json::parse_event_t event, Json& parsed) {
            return duplicates.on_event(event, parsed);
        });
    } catch (const Json::exception& e) {
        error = file_error(label, without_exception_tag(e.what()));
        return false;
    }
    // Looked at after parsing, so a syntax error is reported ahead of a duplicate key.
    if (!duplicates.problem().empty()) {
        error = file_error(label, duplicates.problem());
        return false;
    }
    return true;
}

std::string describe_json(const Json& value) {
    constexpr std::size_t kMaxChars = 60;
    // Indent -1 keeps the text on one line, and the replace handler substitutes invalid UTF-8,
    // which would otherwise make dump() throw while an error is being reported.
    std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    // Keeps 57 bytes and adds three dots, 60 in total.
    if (text.size() > kMaxChars) text = text.substr(0, kMaxChars - 3) + "...";
    return text;
}

bool json_int32(const Json& value, std::int32_t& out) {
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    // Tested first because is_number_integer() is also true for unsigned values, and a large
    // uint64 read as int64 could wrap. 3000000000 is refused here.
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(kMax)) return false;
        out = static_cast<std::int32_t>(u);
        return true;
    }
    if (value.is_number_integer()) {
        const auto i = value.get<std::int64_t>();
        if (i < kMin || i > kMax) return false;
        out = static_cast<std::int32_t>(i);
        return true;
    }
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // A double holds every int32 exactly, so these bounds are precise: 1e3 gives 1000, while
        // 2.5 is refused.
        if (!std::isfinite(d) || std::floor(d) != d || d < kMin || d > kMax) return false;
        out = static_cast<std::int32_t>(d);
        return true;
    }
    return false;
}

bool json_float(const Json& value, float& out) {
    if (!value.is_number()) return false;
    const double d = value.get<double>();
    // Checked before the cast, since a double such as 1e39 does not fit a float.
    if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) return false;
    out = static_cast<float>(d);
    return true;
}

bool json_vec3(const Json& value, Vec3& out) {
    if (!value.is_array() || value.size() != 3) return false;
    // Filled locally so that a bad third number does not leave out half written.
    Vec3 v;
    for (int i = 0; i < 3; ++i)
        if (!json_float(value[static_cast<std::size_t>(i)], v[i])) return false;
    out = v;
    return true;
}

bool json_plain_value(const Json& value, Value& out) {
    if (value.is_boolean()) {
        out = Value(value.get<bool>());
        return true;
    }
    if (value.is_string()) {
        out = Value(value.get<std::string>());
        return true;
    }
    std::int32_t i;
    // Integers that fit stay integers, so 3 becomes an integer and 3.0 a float. 3000000000 is too
    // large for int32 and falls through to the float below. Null, arrays and objects are refused.
    if (value.is_number_integer() && json_int32(value, i)) {
        out = Value(i);
        return true;
    }
    float f;
    if (json_float(value, f)) {
        out = Value(f);
        return true;
    }
    return false;
}

}  // namespace engine::scene_file
