#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

namespace {
std::vector<LogLine>& storage() {
    static std::vector<LogLine> lines;
    return lines;
}
LogLevel g_echo_level = LogLevel::debug;
std::uint64_t g_written = 0;
// Bounded so that a long soak run cannot grow the capture without limit.
constexpr std::size_t kMaxKept = 100000;
}  // namespace

void Log::write(LogLevel level, const std::string& text) {
    auto& lines = storage();
    if (lines.size() >= kMaxKept) lines.erase(lines.begin(), lines.begin() + kMaxKept / 2);
    lines.push_back({level, text});
    ++g_written;
    if (level >= g_echo_level) std::fprintf(stderr, "[%s] %s\n", level_name(level), text.c_str());
}

const std::vector<LogLine>& Log::lines() { return storage(); }
void Log::clear() { storage().clear(); }
std::uint64_t Log::total_written() { return g_written; }
void Log::set_echo_level(LogLevel level) { g_echo_level = level; }

const char* Log::level_name(LogLevel level) {
    switch (level) {
        case LogLevel::debug: return "debug";
        case LogLevel::info: return "info";
        case LogLevel::warning: return "warning";
        case LogLevel::error: return "error";
    }
    return "?";
}

}  // namespace engine
