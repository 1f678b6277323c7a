#pragma once
// Developer log: every line is kept in memory (for tests and the scenario
// runner) and written to stderr with its level. Never shown to the player.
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

class Log {
public:
    static void write(LogLevel level, const std::string& text);
    static void debug(const std::string& text) { write(LogLevel::debug, text); }
    static void info(const std::string& text) { write(LogLevel::info, text); }
    static void warning(const std::string& text) { write(LogLevel::warning, text); }
    static void error(const std::string& text) { write(LogLevel::error, text); }

    // Lines kept since the start of the run (or the last clear).
    static const std::vector<LogLine>& lines();
    static void clear();
    // Lines written since the start of the run, including those no longer
    // kept: lines()[i] is line number total_written() - lines().size() + i.
    static std::uint64_t total_written();
    // Lines below this level are kept in memory but not echoed to stderr.
    static void set_echo_level(LogLevel level);
    static const char* level_name(LogLevel level);
};

}  // namespace engine
