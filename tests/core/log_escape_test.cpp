// Text from outside (saved keys, scene names) must not forge log lines or
// drive the terminal: control characters come out as visible escapes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace {

struct EscapeCase {
    const char* name;
    std::string raw;
    std::string shown;
};
// gtest finds this by argument-dependent lookup, so it must stay in the namespace of EscapeCase; a
// failing case is then shown by name.
void PrintTo(const EscapeCase& c, std::ostream* os) { *os << c.name; }

const std::vector<EscapeCase>& escape_cases() {
    // Literals are split where a hex digit follows a hex escape, as in "\x7f" "b", or the escape
    // would swallow it. The NUL case passes its length, 6 + 1 + 5 = 12, since the bare literal
    // would end at the NUL.
    static const std::vector<EscapeCase> table = {
        {"plain", "STORE: opened save.db (8 values)", "STORE: opened save.db (8 values)"},
        {"forged_line", "STORE: could not save 'a\n[error] STORE: fake'", "STORE: could not save 'a\\n[error] STORE: fake'"},
        {"carriage_return", "x\ry", "x\\ry"},
        {"tab", "a\tb", "a\\tb"},
        {"colour_change", "key\x1b[31mred", "key\\x1b[31mred"},
        {"nul_keeps_the_rest", std::string("before\0after", 12), "before\\x00after"},
        {"delete", "a\x7f" "b", "a\\x7fb"},
        {"c1_control_in_utf8", "a\xc2\x9b" "31m", "a\\u009b31m"},
        {"utf8_text_kept", "Stra\xc3\x9f" "e \xe2\x82\xac", "Stra\xc3\x9f" "e \xe2\x82\xac"},
    };
    return table;
}

class LogEscape : public ::testing::TestWithParam<EscapeCase> {};

INSTANTIATE_TEST_SUITE_P(Lines, LogEscape, ::testing::ValuesIn(escape_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(LogEscape, KeptAndEchoedLinesShowControlCharactersAsEscapes) {
    const EscapeCase& c = GetParam();
    engine::LogSink sink;
    ::testing::internal::CaptureStderr();
    sink.write(engine::LogLevel::error, c.raw);
    const std::string echoed = ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(sink.lines().size(), 1u);
    EXPECT_EQ(sink.lines()[0].text, c.shown);
    // The only real newline is the one ending the echo: a tab case gives "[error] a\\tb" and then
    // that newline.
    EXPECT_EQ(echoed, "[error] " + c.shown + "\n");
}

}  // namespace
