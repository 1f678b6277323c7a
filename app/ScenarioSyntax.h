#pragma once
// The words of a scenario file: one command a line, words separated by
// spaces or tabs, strings in double quotes (\" and \\ escapes), and a '#'
// that begins a word starting a comment to the end of the line.
#include <cstdint>
#include <string>
#include <vector>

namespace app {

struct Token {
    std::string text;     // without the quotes, escapes resolved
    bool quoted = false;  // written as "..."
};

struct ScenarioLine {
    int number = 0;            // 1-based line number in the file
    std::string source;        // the command as written, without comment and outer blanks
    std::vector<Token> words;  // empty for a blank or comment-only line
    std::string error;         // a syntax error, when the line cannot be read
};

// Splits one line (no line break in it) into words; `end`, if given, is set
// to where the command ends (a comment or the end of the line).
bool tokenize_line(const std::string& line, std::vector<Token>& out, std::string& error, std::size_t* end = nullptr);

// Every line of a file; "\n" and "\r\n" both end a line.
std::vector<ScenarioLine> parse_scenario(const std::string& text);

// A literal value of a command: an integer, a number, true/false, a quoted
// string or null.
struct Literal {
    enum class Kind { integer, number, boolean, string, null };
    Kind kind = Kind::null;
    double number = 0.0;  // integer and number
    bool boolean = false;
    std::string text;  // string; for the others the word as written
};

// A bare word is a number, true, false or null; a quoted word is a string.
bool parse_literal(const Token& token, Literal& out, std::string& error);

// Strict decimal numbers: [+-]digits[.digits][(e|E)[+-]digits], finite.
bool parse_number(const std::string& word, double& out);
// [+-]digits within the 32-bit range.
bool parse_int32(const std::string& word, std::int32_t& out);
// digits only, at most `limit`.
bool parse_count(const std::string& word, std::uint64_t limit, std::uint64_t& out);

// The string in double quotes with \" and \\ escaped, for messages.
std::string quote(const std::string& text);

}  // namespace app
