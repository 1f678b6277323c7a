/*
 * Turns scenario text into lines of words, and single words into typed values. parse_scenario cuts
 * the text at each '\n' and hands every piece to tokenize_line, which leaves strings to
 * read_quoted; a syntax error is kept in its own line, so the lines after it are still read. The
 * value parsers check the spelling of the whole word before they convert it, and parse_literal
 * tries the possible kinds in a fixed order. Nothing is shared between calls.
 */
#include "app/ScenarioSyntax.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace app {

namespace {

// '\r' counts as a blank, which is what makes "\r\n" files work: parse_scenario cuts at '\n' only,
// and the '\r' left at the end is skipped like a trailing space.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Reads a quoted string starting at line[i] == '"'; i ends just past the closing quote.
bool read_quoted(const std::string& line, std::size_t& i, std::string& out, std::string& error) {
    const std::size_t start = i++;
    while (i < line.size()) {
        const char c = line[i++];
        if (c == '"') return true;
        if (c != '\\') {
            out += c;
            continue;
        }
        // A backslash as the last character has nothing to escape, so it ends the loop and is
        // reported as a missing closing quote instead of reading past the end.
        if (i >= line.size()) break;
        const char escaped = line[i++];
        if (escaped != '"' && escaped != '\\') {
            error = std::string("unknown escape \\") + escaped + " in the string at column " +
                    std::to_string(start + 1) + " (only \\\" and \\\\ are allowed)";
            return false;
        }
        out += escaped;
    }
    error = "the string at column " + std::to_string(start + 1) + " has no closing quote";
    return false;
}

std::size_t skip_digits(const std::string& s, std::size_t i) {
    while (i < s.size() && is_digit(s[i])) ++i;
    return i;
}

}  // namespace

// On failure `out` may hold the words read so far and `end` is left untouched; parse_scenario
// depends on both facts.
bool tokenize_line(const std::string& line, std::vector<Token>& out, std::string& error, std::size_t* end) {
    out.clear();
    std::size_t i = 0;
    while (true) {
        while (i < line.size() && is_blank(line[i])) ++i;
        // '#' is looked for only where a word would begin, so  a#b  is one word while  a #b  is a
        // word and a comment.
        if (i >= line.size() || line[i] == '#') {
            if (end) *end = i;
            return true;
        }
        Token token;
        if (line[i] == '"') {
            token.quoted = true;
            if (!read_quoted(line, i, token.text, error)) return false;
            if (i < line.size() && !is_blank(line[i])) {
                // i is the 0-based index just past the closing quote, which equals the quote's
                // 1-based column, so no + 1 is needed: for "ab" at the start of a line, i is 4.
                error = "a space must follow the string that ends at column " + std::to_string(i);
                return false;
            }
        } else {
            const std::size_t start = i;
            while (i < line.size() && !is_blank(line[i])) {
                if (line[i] == '"') {
                    error = "a quote inside the word at column " + std::to_string(start + 1) +
                            " (put a space before the string)";
                    return false;
                }
                ++i;
            }
            token.text = line.substr(start, i - start);
        }
        out.push_back(std::move(token));
    }
}

std::vector<ScenarioLine> parse_scenario(const std::string& text) {
    std::vector<ScenarioLine> lines;
    std::size_t start = 0;
    int number = 0;
    // A final newline adds no empty line: "a\n" gives one line, "a\n\nb" gives three, and empty
    // text gives none.
    while (start < text.size()) {
        const std::size_t newline = text.find('\n', start);
        const std::string raw = text.substr(start, newline == std::string::npos ? std::string::npos : newline - start);
        ScenarioLine line;
        line.number = ++number;
        // Messages show the command as written, without its comment.
        std::size_t last = raw.size();
        // A line with an error keeps no words, and since `last` still is the full length, its
        // source shows the whole line with any comment.
        if (!tokenize_line(raw, line.words, line.error, &last)) line.words.clear();
        std::size_t first = 0;
        while (first < last && is_blank(raw[first])) ++first;
        while (last > first && is_blank(raw[last - 1])) --last;
        line.source = raw.substr(first, last - first);
        lines.push_back(std::move(line));
        if (newline == std::string::npos) break;
        start = newline + 1;
    }
    return lines;
}

// At least one digit is needed before or after the point: "5." and ".5" pass, "." and "1e" do not.
// The spelling is checked first because strtod alone would also take leading blanks, hex, "inf"
// and "nan".
bool parse_number(const std::string& word, double& out) {
    std::size_t i = 0;
    if (i < word.size() && (word[i] == '+' || word[i] == '-')) ++i;
    const std::size_t int_start = i;
    i = skip_digits(word, i);
    bool digits = i > int_start;
    if (i < word.size() && word[i] == '.') {
        const std::size_t frac_start = ++i;
        i = skip_digits(word, i);
        digits = digits || i > frac_start;
    }
    if (!digits) return false;
    if (i < word.size() && (word[i] == 'e' || word[i] == 'E')) {
        ++i;
        if (i < word.size() && (word[i] == '+' || word[i] == '-')) ++i;
        const std::size_t exp_start = i;
        i = skip_digits(word, i);
        if (i == exp_start) return false;
    }
    if (i != word.size()) return false;
    errno = 0;
    const double value = std::strtod(word.c_str(), nullptr);
    // A well-formed number can still be too large: 1e999 becomes infinity and is refused here,
    // with `out` unchanged.
    if (!std::isfinite(value)) return false;
    out = value;
    return true;
}

bool parse_int32(const std::string& word, std::int32_t& out) {
    std::size_t i = 0;
    if (i < word.size() && (word[i] == '+' || word[i] == '-')) ++i;
    if (i == word.size() || skip_digits(word, i) != word.size()) return false;
    errno = 0;
    const long long value = std::strtoll(word.c_str(), nullptr, 10);
    // ERANGE catches what does not fit a long long; the comparisons catch the rest, such as
    // 2147483648, one above the largest allowed value.
    if (errno == ERANGE || value < INT32_MIN || value > INT32_MAX) return false;
    out = static_cast<std::int32_t>(value);
    return true;
}

bool parse_count(const std::string& word, std::uint64_t limit, std::uint64_t& out) {
    if (word.empty() || skip_digits(word, 0) != word.size()) return false;
    std::uint64_t value = 0;
    for (char c : word) {
        const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
        // Compares before multiplying, so the next line cannot wrap even when the limit is
        // UINT64_MAX. With limit 100 and value 10, digit 0 gives 10 > 10 and passes as 100; digit
        // 1 gives 10 > 9 and is refused.
        if (value > (limit - digit) / 10) return false;
        value = value * 10 + digit;
    }
    out = value;
    return true;
}

bool parse_literal(const Token& token, Literal& out, std::string& error) {
    out = Literal();
    out.text = token.text;
    // Quotes decide before the spelling does, so "true" or "12" in quotes stays a string.
    if (token.quoted) {
        out.kind = Literal::Kind::string;
        return true;
    }
    const std::string& w = token.text;
    if (w == "true" || w == "false") {
        out.kind = Literal::Kind::boolean;
        out.boolean = w == "true";
        return true;
    }
    if (w == "null") {
        out.kind = Literal::Kind::null;
        return true;
    }
    if (parse_number(w, out.number)) {
        // The spelling sets the kind, not the value: 1000 is an integer, 1e3 and 1000.0 are
        // numbers. The integer kind is not held to 32 bits here.
        const bool integral = w.find_first_of(".eE") == std::string::npos;
        out.kind = integral ? Literal::Kind::integer : Literal::Kind::number;
        return true;
    }
    error = "'" + w + "' is not a value (a number, true, false, null or a \"string\")";
    return false;
}

std::string quote(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            // The casts through unsigned char keep UTF-8 bytes of 0x80 and above from turning
            // negative where char is signed; they are copied unchanged.
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", static_cast<unsigned>(static_cast<unsigned char>(c)));
            out += buf;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

}  // namespace app
