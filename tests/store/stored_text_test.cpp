// The text form of saved values that the browser's local storage keeps.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "engine/store/StoredText.h"

namespace {

using engine::StoredValue;

// Copies the raw bytes out with memcpy, the well-defined way to see a float's representation.
// Comparing these integers tells -0.0f from 0.0f, which == on floats treats as equal.
std::uint32_t bits(float f) {
    std::uint32_t b = 0;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

TEST(StoredText, EveryTypeReadsBackAsWritten) {
    // Each number is spelled std::int32_t{...} and each text std::string(...) so that the variant
    // holds exactly the intended type.
    const StoredValue values[] = {
        std::int32_t{0},
        std::int32_t{-1},
        std::int32_t{std::numeric_limits<std::int32_t>::min()},
        std::int32_t{std::numeric_limits<std::int32_t>::max()},
        std::string(),
        std::string("SteeringWheel"),
        std::string("int:5"),  // a string that looks like another type stays a string
        std::string("two words\nand a line: with colons"),
        std::string("\xc3\xa9t\xc3\xa9"),
    };
    for (const StoredValue& v : values) {
        StoredValue back;
        std::string error;
        ASSERT_TRUE(engine::parse_stored_text(engine::stored_text(v), back, error))
            << engine::stored_text(v) << ": " << error;
        // Variant equality needs the same alternative as well as the same value, so the string
        // "int:5" coming back as the integer 5 would fail here.
        EXPECT_EQ(back, v) << engine::stored_text(v);
    }
}

TEST(StoredText, FloatsReadBackBitForBit) {
    // 0.1f and 1/3 have no exact binary form, so the text must carry enough digits to land on the
    // same float again. Infinity must read back too, although an overflowing number such as 1e39
    // is refused further down.
    const float values[] = {0.0f,
                            -0.0f,
                            0.1f,
                            1.0f / 3.0f,
                            123456.789f,
                            std::numeric_limits<float>::min(),
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    for (const float f : values) {
        StoredValue back;
        std::string error;
        const std::string text = engine::stored_text(f);
        ASSERT_TRUE(engine::parse_stored_text(text, back, error)) << text << ": " << error;
        // Checked with ASSERT because std::get on a variant holding another type would throw.
        ASSERT_TRUE(std::holds_alternative<float>(back)) << text;
        EXPECT_EQ(bits(std::get<float>(back)), bits(f)) << text;
    }
}

TEST(StoredText, TheTypeIsWrittenInFront) {
    EXPECT_EQ(engine::stored_text(std::int32_t{42}), "int:42");
    EXPECT_EQ(engine::stored_text(0.5f), "float:0.5");
    EXPECT_EQ(engine::stored_text(std::string("Touch")), "string:Touch");
}

TEST(StoredText, BadTextIsRefusedAndLeavesTheValueAlone) {
    const char* bad[] = {
        "",                // nothing
        "42",              // no type
        "Int:42",          // the type is case-sensitive
        "int:",            // no number
        "int: 42",         // a blank before the number
        "int:42abc",       // trailing text
        "int:4.5",         // not whole
        "int:2147483648",  // one past 32 bits
        "int:-2147483649",
        "int:99999999999999999999999",
        "float:",
        "float:loud",
        "float:1.5x",
        "float:1e39",  // too large for a float
        "bool:true",   // no such type
    };
    for (const char* text : bad) {
        // Starts as the integer 7, a value that no entry in the list spells, so a partial parse
        // that stores 42 from "int:42abc" before refusing it would show up below.
        StoredValue value = std::int32_t{7};
        std::string error;
        EXPECT_FALSE(engine::parse_stored_text(text, value, error)) << "'" << text << "'";
        EXPECT_FALSE(error.empty()) << "'" << text << "'";
        EXPECT_EQ(value, StoredValue(std::int32_t{7})) << "'" << text << "'";
    }
}

}  // namespace
