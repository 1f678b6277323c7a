#include "engine/core/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace engine {

namespace {
// Bounded so that a long soak run cannot grow the capture without limit.
constexpr std::size_t kMaxKept = 100000;

// Stderr is the process's own: how much of the log it shows is too.
std::atomic<LogLevel> g_echo_level{LogLevel::debug};

// Lines written outside any runtime; helper threads write here, so it is guarded.
struct SharedSink {
    std::mutex mutex;
    LogSink sink;
};
SharedSink& shared() {
    static SharedSink s;
    return s;
}

thread_local LogSink* t_sink = nullptr;

void echo(LogLevel level, const std::string& text) {
    if (level >= g_echo_level.load()) std::fprintf(stderr, "[%s] %s\n", Log::level_name(level), text.c_str());
}
}  // namespace

void LogSink::write(LogLevel level, const std::string& text) {
    if (lines_.size() >= kMaxKept) lines_.erase(lines_.begin(), lines_.begin() + kMaxKept / 2);
    lines_.push_back({level, text});
    ++written_;
    echo(level, text);
}

void Log::write(LogLevel level, const std::string& text) {
    if (t_sink) return t_sink->write(level, text);
    std::lock_guard<std::mutex> lock(shared().mutex);
    shared().sink.write(level, text);
}

// The shared sink's lines are read on the thread that writes them (tests,
// start-up), never while a helper thread may still be writing.
const std::vector<LogLine>& Log::lines() { return t_sink ? t_sink->lines() : shared().sink.lines(); }

void Log::clear() {
    if (t_sink) return t_sink->clear();
    std::lock_guard<std::mutex> lock(shared().mutex);
    shared().sink.clear();
}

std::uint64_t Log::total_written() {
    if (t_sink) return t_sink->total_written();
    std::lock_guard<std::mutex> lock(shared().mutex);
    return shared().sink.total_written();
}

LogSink* Log::route_thread(LogSink* sink) {
    LogSink* previous = t_sink;
    t_sink = sink;
    return previous;
}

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
