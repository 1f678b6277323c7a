#include "engine/core/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>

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
    if (level < g_echo_level.load()) return;
    const std::string line = std::string("[") + Log::level_name(level) + "] " + text + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}

const char* short_escape(unsigned char c) {
    switch (c) {
        case '\n': return "\\n";
        case '\r': return "\\r";
        case '\t': return "\\t";
        default: return nullptr;
    }
}

void append_hex(std::string& out, const char* prefix, unsigned value, int digits) {
    static constexpr char hex[] = "0123456789abcdef";
    out += prefix;
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out += hex[(value >> shift) & 0xf];
}

// A C1 control (U+0080..U+009F) in UTF-8 is C2 80..C2 9F; some terminals act on it as on ESC.
bool c1_control_at(const std::string& text, std::size_t i) {
    return static_cast<unsigned char>(text[i]) == 0xc2 && i + 1 < text.size() &&
           static_cast<unsigned char>(text[i + 1]) >= 0x80 && static_cast<unsigned char>(text[i + 1]) <= 0x9f;
}

bool needs_escaping(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7f || c1_control_at(text, i)) return true;
    }
    return false;
}

// Text from outside (saved keys, file names) must neither end a line nor drive the terminal.
std::string escaped(const std::string& text) {
    if (!needs_escaping(text)) return text;
    std::string out;
    out.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (const char* e = short_escape(c)) {
            out += e;
        } else if (c < 0x20 || c == 0x7f) {
            append_hex(out, "\\x", c, 2);
        } else if (c1_control_at(text, i)) {
            append_hex(out, "\\u00", static_cast<unsigned char>(text[++i]), 2);
        } else {
            out += text[i];
        }
    }
    return out;
}
}  // namespace

void LogSink::write(LogLevel level, const std::string& text) {
    if (lines_.size() >= kMaxKept) lines_.erase(lines_.begin(), lines_.begin() + kMaxKept / 2);
    lines_.push_back({level, escaped(text)});
    ++written_;
    echo(level, lines_.back().text);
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
