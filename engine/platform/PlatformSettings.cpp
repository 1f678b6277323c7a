/*
 * Reads the link settings from JSON text and checks each value before it replaces the current one.
 * One table of keys, kinds and member pointers drives both the reading of known keys and the
 * search for unknown ones. Problems are gathered into one string instead of stopping at the first,
 * and good keys are applied even when others fail. Text that is not a JSON object changes nothing.
 */
#include "engine/platform/PlatformSettings.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "engine/platform/Links.h"

namespace engine {

namespace {
constexpr std::size_t kMaxIdLength = 200;

enum class SettingKind { host, id, link };

// A new setting needs one row in specs(); reading, checking and the unknown-key test all follow
// from it.
struct SettingSpec {
    const char* key;
    SettingKind kind;
    std::string PlatformSettings::*member;
};

const std::vector<SettingSpec>& specs() {
    static const std::vector<SettingSpec> all = {
        {"store_host", SettingKind::host, &PlatformSettings::store_host},
        {"developer_page_host", SettingKind::host, &PlatformSettings::developer_page_host},
        {"app_id", SettingKind::id, &PlatformSettings::app_id},
        {"developer_name", SettingKind::id, &PlatformSettings::developer_name},
        {"developer_id", SettingKind::id, &PlatformSettings::developer_id},
        {"privacy_url", SettingKind::link, &PlatformSettings::privacy_url},
    };
    return all;
}

// Empty when the value is acceptable for its kind, else the problem.
std::string check_value(SettingKind kind, const std::string& value) {
    switch (kind) {
        case SettingKind::host: {
            // Caught first because the line below adds a scheme and a slash: a value like
            // "shop/page" would otherwise be checked as host "shop" with a path.
            if (value.find_first_of("/?#") != std::string::npos) return "a host name without path or query";
            const LinkCheck check = check_link("https://" + value + "/");
            return check.ok ? std::string() : "not a usable host name (" + check.reason + ")";
        }
        case SettingKind::id:
            if (value.empty()) return "empty";
            if (value.size() > kMaxIdLength) return "longer than " + std::to_string(kMaxIdLength) + " characters";
            // unsigned char keeps bytes from 0x80 up, as in UTF-8 names, from turning negative and
            // counting as below 0x20.
            for (unsigned char c : value)
                if (c < 0x20 || c == 0x7f) return "contains a control character";
            return {};
        case SettingKind::link: {
            const LinkCheck check = check_link(value);
            return check.ok ? std::string() : "not an http or https address (" + check.reason + ")";
        }
    }
    return "unknown kind";
}

void add_problem(std::string& error, const std::string& problem) {
    if (!error.empty()) error += "; ";
    error += problem;
}
}  // namespace

bool parse_platform_settings(const std::string& text, const std::string& label, PlatformSettings& out,
                             std::string& error) {
    error.clear();
    const std::string prefix = "[" + label + "] ";
    // With exceptions switched off, bad JSON comes back as a discarded value instead of being
    // thrown.
    nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        error = prefix + "not valid JSON";
        return false;
    }
    if (!root.is_object()) {
        error = prefix + "expected a JSON object of settings";
        return false;
    }
    // Starts from the current values, so every key skipped below keeps what it had.
    PlatformSettings next = out;
    for (const SettingSpec& spec : specs()) {
        auto it = root.find(spec.key);
        if (it == root.end()) {
            add_problem(error, prefix + "missing key '" + std::string(spec.key) + "'");
            continue;
        }
        if (!it->is_string()) {
            add_problem(error, prefix + "'" + spec.key + "' must be a string");
            continue;
        }
        const std::string value = it->get<std::string>();
        const std::string problem = check_value(spec.kind, value);
        if (!problem.empty()) {
            add_problem(error, prefix + "'" + spec.key + "': " + problem);
            continue;
        }
        next.*spec.member = value;
    }
    // A misspelt key shows up twice: "app_idd" is reported here as unknown and above as a missing
    // "app_id". "opener" has no row in the table, so it is reported as unknown too.
    for (auto it = root.begin(); it != root.end(); ++it) {
        bool known = false;
        for (const SettingSpec& spec : specs()) known = known || it.key() == spec.key;
        if (!known) add_problem(error, prefix + "unknown key '" + printable_for_log(it.key()) + "'");
    }
    out = next;
    return error.empty();
}

bool load_platform_settings(const std::string& path, PlatformSettings& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "[" + path + "] cannot be read";
        return false;
    }
    std::ostringstream text;
    // An empty file gives empty text, which the parser then reports as not valid JSON.
    text << in.rdbuf();
    return parse_platform_settings(text.str(), path, out, error);
}

}  // namespace engine
