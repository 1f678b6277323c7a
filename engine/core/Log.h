#pragma once
// Developer log: every line is kept in memory (for tests and the scenario
// runner) and written to stderr with its level. Never shown to the player.
// Each runtime keeps its own lines; Log writes to the sink of the runtime
// running on this thread, or, outside any runtime (start-up before the
// runtime exists, helper threads), to one shared sink. Control characters
// come out as visible escapes (\n, \x1b), so that text from outside can
// neither forge a line nor drive the terminal.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { debug, info, warning, error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class LogSink {
public:
    void write(LogLevel level, const std::string& text);
    // Lines kept since the sink began (or the last clear).
    const std::vector<LogLine>& lines() const { return lines_; }
    void clear() { lines_.clear(); }
    // Lines written since the sink began, including those no longer kept:
    // lines()[i] is line number total_written() - lines().size() + i.
    std::uint64_t total_written() const { return written_; }

private:
    std::vector<LogLine> lines_;
    std::uint64_t written_ = 0;
};

class Log {
public:
    static void write(LogLevel level, const std::string& text);
    static void debug(const std::string& text) { write(LogLevel::debug, text); }
    static void info(const std::string& text) { write(LogLevel::info, text); }
    static void warning(const std::string& text) { write(LogLevel::warning, text); }
    static void error(const std::string& text) { write(LogLevel::error, text); }

    // Of the sink in use on this thread (see above).
    static const std::vector<LogLine>& lines();
    static void clear();
    static std::uint64_t total_written();

    // The runtime that starts running on this thread routes the log to its
    // sink; nullptr routes it back to the shared one. Returns the previous.
    static LogSink* route_thread(LogSink* sink);

    // Lines below this level are kept in memory but not echoed to stderr.
    static void set_echo_level(LogLevel level);
    static const char* level_name(LogLevel level);
};

}  // namespace engine
