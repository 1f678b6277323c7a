/*
 * Pins down the scenario language from characters up to values: splitting a line into words,
 * splitting a text into numbered lines, reading numbers, giving a word its literal kind, and
 * quoting a string for output. The quoted flag set by the tokenizer is what later separates the
 * string "12" from the number 12, so it is checked at both stages. Most tests are tables of
 * accepted and rejected spellings; a new rule usually needs a row in each.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/ScenarioSyntax.h"

using app::Literal;
using app::Token;
using ::testing::HasSubstr;

namespace {

// "w" is a bare word, "q" a quoted one; a non-empty error means the line is rejected.
struct TokenCase {
    std::string line;
    std::vector<std::pair<char, std::string>> words;
    std::string error;
};

// Reduces tokens to plain pairs, which compare with == against the table and which the test
// library can print on a mismatch.
std::vector<std::pair<char, std::string>> shapes(const std::vector<Token>& tokens) {
    std::vector<std::pair<char, std::string>> out;
    for (const Token& t : tokens) out.push_back({t.quoted ? 'q' : 'w', t.text});
    return out;
}

}  // namespace

TEST(ScenarioTokenizer, SplitsWordsStringsAndComments) {
    // A # opens a comment only where a word could begin: "10#not-a-comment" stays one word, and so
    // does A.list[1]#Type.f, where # selects a component. Inside quotes it is ordinary text. A
    // carriage return at the end is dropped, so files with Windows line ends read the same.
    const std::vector<TokenCase> cases = {
        {"", {}, ""},
        {"   \t ", {}, ""},
        {"# a whole-line comment", {}, ""},
        {"frames 10", {{'w', "frames"}, {'w', "10"}}, ""},
        {"  frames\t10  ", {{'w', "frames"}, {'w', "10"}}, ""},
        {"frames 10 # then look", {{'w', "frames"}, {'w', "10"}}, ""},
        {"frames 10#not-a-comment", {{'w', "frames"}, {'w', "10#not-a-comment"}}, ""},
        {"expect-field A.list[1]#Type.f 3", {{'w', "expect-field"}, {'w', "A.list[1]#Type.f"}, {'w', "3"}}, ""},
        {"expect-text T \"two words\"", {{'w', "expect-text"}, {'w', "T"}, {'q', "two words"}}, ""},
        {"x \"# not a comment\" # but this is", {{'w', "x"}, {'q', "# not a comment"}}, ""},
        {"x \"say \\\"hi\\\"\"", {{'w', "x"}, {'q', "say \"hi\""}}, ""},
        {"x \"back\\\\slash\"", {{'w', "x"}, {'q', "back\\slash"}}, ""},
        {"x \"\"", {{'w', "x"}, {'q', ""}}, ""},
        {"x \"true\" true", {{'w', "x"}, {'q', "true"}, {'w', "true"}}, ""},
        {"crlf 1\r", {{'w', "crlf"}, {'w', "1"}}, ""},
        {"x \"open", {}, "no closing quote"},
        {"x \"ends in escape\\", {}, "no closing quote"},
        {"x \"bad \\n escape\"", {}, "unknown escape \\n"},
        {"x \"a\"b", {}, "a space must follow the string"},
        {"x ab\"c\"", {}, "a quote inside the word"},
    };
    for (const auto& c : cases) {
        std::vector<Token> tokens;
        std::string error;
        const bool ok = app::tokenize_line(c.line, tokens, error);
        if (c.error.empty()) {
            EXPECT_TRUE(ok) << c.line << ": " << error;
            EXPECT_EQ(shapes(tokens), c.words) << c.line;
        } else {
            // Tokens are not compared for a rejected line, so nothing here fixes what they hold
            // after a failure.
            EXPECT_FALSE(ok) << c.line;
            EXPECT_THAT(error, HasSubstr(c.error)) << c.line;
        }
    }
}

TEST(ScenarioParser, NumbersLinesAndKeepsTheCommandWithoutItsComment) {
    const auto lines = app::parse_scenario("boot\r\n\n  frames 5   # wait\nexpect-text T \"a # b\" # c\nx \"open\n");
    // Five, not six: the line break after the last line does not start another one.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].number, 1);
    EXPECT_EQ(lines[0].source, "boot");
    // The blank line keeps its place with no words, so the later numbers still match what an
    // editor shows.
    EXPECT_TRUE(lines[1].words.empty());
    EXPECT_EQ(lines[2].number, 3);
    // Both the indent and the comment with the spaces before it are cut, while the # inside quotes
    // on the next line is kept.
    EXPECT_EQ(lines[2].source, "frames 5");
    EXPECT_EQ(lines[3].source, "expect-text T \"a # b\"");
    EXPECT_EQ(lines[4].number, 5);
    // A bad line does not stop the parse; it stays in the list with its number, an error and no
    // words.
    EXPECT_THAT(lines[4].error, HasSubstr("no closing quote"));
    EXPECT_TRUE(lines[4].words.empty());
}

TEST(ScenarioParser, LastLineNeedsNoLineBreak) {
    const auto lines = app::parse_scenario("boot\nframes 1");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].source, "frames 1");
    // An empty text gives no lines at all, not one blank line.
    EXPECT_TRUE(app::parse_scenario("").empty());
}

TEST(ScenarioNumbers, AcceptOnlyPlainDecimals) {
    const std::vector<std::pair<std::string, double>> good = {
        {"0", 0.0},  {"-3", -3.0}, {"+2", 2.0},     {"0.5", 0.5},
        {".5", 0.5}, {"5.", 5.0},  {"1e3", 1000.0}, {"2.5E-1", 0.25},
    };
    for (const auto& [word, value] : good) {
        // None of the expected values is -1, so a parser that returns true without writing its
        // result is caught.
        double d = -1.0;
        EXPECT_TRUE(app::parse_number(word, d)) << word;
        EXPECT_DOUBLE_EQ(d, value) << word;
    }
    // Several of these, such as "0x10", "inf", "nan" and " 1", are taken by strtod, so plain use
    // of it would not pass. "1e999" has a valid form but is too large for a double.
    for (const std::string word :
         {"", "-", ".", "e3", "1e", "1e+", "0x10", "inf", "nan", "1,5", "1.2.3", "3f", " 1", "1e999"}) {
        double d = 0.0;
        EXPECT_FALSE(app::parse_number(word, d)) << word;
    }
}

TEST(ScenarioNumbers, Int32AndCountsStayInRange) {
    std::int32_t i = 0;
    EXPECT_TRUE(app::parse_int32("2147483647", i));
    EXPECT_EQ(i, 2147483647);
    EXPECT_TRUE(app::parse_int32("-2147483648", i));
    EXPECT_EQ(i, INT32_MIN);
    // The first two lie one step outside the range. "1.0" and "1e3" are whole numbers in value but
    // are refused for their spelling.
    for (const std::string word : {"2147483648", "-2147483649", "99999999999999999999", "1.0", "", "+", "1e3"})
        EXPECT_FALSE(app::parse_int32(word, i)) << word;

    std::uint64_t n = 0;
    EXPECT_TRUE(app::parse_count("100", 100, n));
    EXPECT_EQ(n, 100u);
    EXPECT_TRUE(app::parse_count("18446744073709551615", UINT64_MAX, n));
    EXPECT_EQ(n, UINT64_MAX);
    // The one word longer than five characters is 2 to the power 64, one above the largest 64-bit
    // count, and is tried against that limit; the short ones are tried against 100. A sign is
    // refused even in "+1".
    for (const std::string word : {"101", "-1", "+1", "", "1.5", "18446744073709551616"})
        EXPECT_FALSE(app::parse_count(word, word.size() > 5 ? UINT64_MAX : 100, n)) << word;
}

TEST(ScenarioLiterals, KindFollowsQuotesAndSpelling) {
    struct Case {
        Token token;
        Literal::Kind kind;
    };
    // Quotes win over spelling, so "12" and "true" in quotes are strings. For bare words an
    // exponent is enough to make a number: 1e2 is not an integer although its value is 100.
    const std::vector<Case> cases = {
        {{"12", false}, Literal::Kind::integer}, {{"-1.5", false}, Literal::Kind::number},
        {{"1e2", false}, Literal::Kind::number}, {{"true", false}, Literal::Kind::boolean},
        {{"null", false}, Literal::Kind::null},  {{"12", true}, Literal::Kind::string},
        {{"true", true}, Literal::Kind::string},
    };
    for (const auto& c : cases) {
        Literal l;
        std::string error;
        ASSERT_TRUE(app::parse_literal(c.token, l, error)) << c.token.text;
        EXPECT_EQ(l.kind, c.kind) << c.token.text << (c.token.quoted ? " (quoted)" : "");
    }
    Literal l;
    std::string error;
    // A bare word that is no number, boolean or null is an error, not a string without its quotes.
    EXPECT_FALSE(app::parse_literal({"hello", false}, l, error));
    EXPECT_THAT(error, HasSubstr("'hello' is not a value"));
}

TEST(ScenarioQuote, EscapesWhatWouldBeAmbiguous) {
    EXPECT_EQ(app::quote("a \"b\" \\ c"), "\"a \\\"b\\\" \\\\ c\"");
    // A tab has character code 9 and comes out as a visible two-digit hex escape, so it can't be
    // mistaken for spaces.
    EXPECT_EQ(app::quote("tab\there"), "\"tab\\x09here\"");
}
