// What a reader sees for each kind of write, on the in-memory store and on
// the file store after the game restarts.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/store/Store.h"
#include "tests/store/TempDir.h"

namespace {

using engine::Store;
using engine::StoredValue;

// The two kinds of store that must behave alike for a reader.
enum class Backing { memory, file };

// Runs each test once per backing. Tests write through store(), then call restarted() and read
// through the reference it returns, so the file runs check what came back from disk.
class StoreValues : public ::testing::TestWithParam<Backing> {
protected:
    void SetUp() override { store_ = open(); }

    std::unique_ptr<Store> open() const {
        return GetParam() == Backing::memory ? Store::in_memory() : Store::open_file(dir_.str());
    }

    // The store as the next run of the game sees it.
    Store& restarted() {
        // The old store has to be closed before the file is opened again. An in-memory store would
        // lose its values that way, so it is returned as it is. References taken from store()
        // before this call are dead afterwards for the file backing.
        if (GetParam() == Backing::file) {
            store_.reset();
            store_ = open();
        }
        return *store_;
    }

    Store& store() { return *store_; }

    // Declared before store_ so that it is destroyed after it: the store closes its file while the
    // folder object still exists.
    store_test::TempDir dir_;
    std::unique_ptr<Store> store_;
};

INSTANTIATE_TEST_SUITE_P(Backings, StoreValues, ::testing::Values(Backing::memory, Backing::file),
                         [](const auto& info) { return info.param == Backing::memory ? "memory" : "file"; });

// The fallbacks differ from every value the type table stores, so a fallback that comes back can
// only mean that the reader found nothing of its type.
constexpr std::int32_t int_fallback = -7;
constexpr float float_fallback = 2.5f;
const std::string string_fallback = "fallback";

// One way to write a key, and what each of the three readers must then return.
struct TypeCase {
    const char* key;
    std::function<void(Store&, const std::string&)> write;
    std::int32_t as_int;
    float as_float;
    std::string as_string;
};

TEST_P(StoreValues, EachReaderSeesOnlyItsOwnType) {
    const std::vector<TypeCase> table = {
        {"missing", [](Store&, const std::string&) {}, int_fallback, float_fallback, string_fallback},
        {"int", [](Store& s, const std::string& k) { s.set_int(k, 42); }, 42, float_fallback, string_fallback},
        {"int_zero", [](Store& s, const std::string& k) { s.set_int(k, 0); }, 0, float_fallback, string_fallback},
        {"float", [](Store& s, const std::string& k) { s.set_float(k, 1.25f); }, int_fallback, 1.25f, string_fallback},
        {"float_zero", [](Store& s, const std::string& k) { s.set_float(k, 0.0f); }, int_fallback, 0.0f,
         string_fallback},
        {"string", [](Store& s, const std::string& k) { s.set_string(k, "abc"); }, int_fallback, float_fallback, "abc"},
        {"string_empty", [](Store& s, const std::string& k) { s.set_string(k, ""); }, int_fallback, float_fallback, ""},
        {"int_then_float", [](Store& s, const std::string& k) { s.set_int(k, 5); s.set_float(k, 0.5f); },
         int_fallback, 0.5f, string_fallback},
        {"float_then_string", [](Store& s, const std::string& k) { s.set_float(k, 3.0f); s.set_string(k, "x"); },
         int_fallback, float_fallback, "x"},
        {"string_then_int", [](Store& s, const std::string& k) { s.set_string(k, "7"); s.set_int(k, 9); }, 9,
         float_fallback, string_fallback},
        {"int_rewritten", [](Store& s, const std::string& k) { s.set_int(k, 1); s.set_int(k, 2); s.set_int(k, 3); },
         3, float_fallback, string_fallback},
    };
    // All rows are written before a single restart. Each has its own key, which also serves as its
    // label, so the rows cannot disturb each other.
    for (const auto& row : table) row.write(store(), row.key);
    Store& s = restarted();
    for (const auto& row : table) {
        SCOPED_TRACE(row.key);
        // All three readers are asked about each key. For "string_then_int" the int reader gives
        // 9, and the string reader gives the fallback, not the earlier "7": a key holds one value,
        // and its type changes with the write.
        EXPECT_EQ(s.get_int(row.key, int_fallback), row.as_int);
        EXPECT_EQ(s.get_float(row.key, float_fallback), row.as_float);
        EXPECT_EQ(s.get_string(row.key, string_fallback), row.as_string);
    }
}

TEST_P(StoreValues, DefaultFallbacksAreZeroAndEmpty) {
    store().set_string("name", "bus");
    Store& s = restarted();
    EXPECT_EQ(s.get_int("nothing"), 0);
    EXPECT_EQ(s.get_float("nothing"), 0.0f);
    EXPECT_EQ(s.get_string("nothing"), "");
    // "name" exists but holds a string, so the int reader answers as if the key were missing and
    // does not try to convert.
    EXPECT_EQ(s.get_int("name"), 0);
    EXPECT_FALSE(s.peek("nothing").has_value());
}

TEST_P(StoreValues, PeekShowsWhatIsStored) {
    store().set_int("i", 3);
    store().set_float("f", 0.75f);
    store().set_string("s", "text");
    store().set_int("changed", 1);
    store().set_string("changed", "now a string");
    Store& s = restarted();
    // Comparing with a StoredValue checks the type along with the value, which the typed getters
    // cannot do in one step.
    EXPECT_EQ(s.peek("i"), StoredValue(std::int32_t{3}));
    EXPECT_EQ(s.peek("f"), StoredValue(0.75f));
    EXPECT_EQ(s.peek("s"), StoredValue(std::string("text")));
    EXPECT_EQ(s.peek("changed"), StoredValue(std::string("now a string")));
}

TEST_P(StoreValues, KeysAreCaseSensitive) {
    store().set_int("Music", 1);
    store().set_int("music", 2);
    store().set_string("MUSIC", "loud");
    Store& s = restarted();
    EXPECT_EQ(s.get_int("Music"), 1);
    EXPECT_EQ(s.get_int("music"), 2);
    EXPECT_EQ(s.get_string("MUSIC"), "loud");
    // A spelling that was never written finds nothing, so a lookup does not fall back to a key
    // that differs just in case.
    EXPECT_FALSE(s.peek("mUsic").has_value());
}

TEST_P(StoreValues, IntegersKeepTheFull32BitRange) {
    const std::vector<std::int32_t> table = {std::numeric_limits<std::int32_t>::min(),
                                             std::numeric_limits<std::int32_t>::max(), -1, 0, 1, 1 << 30};
    for (std::size_t i = 0; i < table.size(); ++i) store().set_int("i" + std::to_string(i), table[i]);
    Store& s = restarted();
    // The fallback 99 is not in the table, so a lost value cannot pass for a stored one.
    for (std::size_t i = 0; i < table.size(); ++i) EXPECT_EQ(s.get_int("i" + std::to_string(i), 99), table[i]) << i;
}

TEST_P(StoreValues, FloatsComeBackBitForBit) {
    // Values that a detour through decimal text or a wider type could change: the smallest
    // subnormal, both infinities, NaNs with set payload bits. The last literal, 2^24 + 1, has no
    // exact float and is already rounded to 16777216 here; the test expects that rounded value.
    const std::vector<float> table = {
        0.1f,
        1.0f / 3.0f,
        -0.0f,
        std::numeric_limits<float>::denorm_min(),
        std::numeric_limits<float>::min(),
        std::numeric_limits<float>::max(),
        std::numeric_limits<float>::lowest(),
        std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity(),
        std::bit_cast<float>(0x7fc12345u),  // quiet NaN with a payload
        std::bit_cast<float>(0xffc00001u),  // negative NaN
        16777217.0f,
    };
    for (std::size_t i = 0; i < table.size(); ++i) store().set_float("f" + std::to_string(i), table[i]);
    Store& s = restarted();
    for (std::size_t i = 0; i < table.size(); ++i) {
        const float got = s.get_float("f" + std::to_string(i), 42.0f);
        // Compared as bit patterns because a NaN is unequal even to itself, while 0.0f equals
        // -0.0f; a float comparison would fail on the first and miss a lost sign on the second.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(table[i])) << i;
    }
}

// Zero and minus zero compare equal, but a write of one over the other must still land.
TEST_P(StoreValues, MinusZeroOverZeroIsKept) {
    store().set_float("z", 0.0f);
    store().set_float("z", -0.0f);
    // The fallback 1.0f has a clear sign bit, so a missing key fails this check as well.
    EXPECT_TRUE(std::signbit(restarted().get_float("z", 1.0f)));
}

TEST_P(StoreValues, StringsAndKeysKeepEveryByte) {
    std::string long_text;
    // 200,000 bytes is far more than one database page holds, so the value has to be split and
    // joined again. The alphabet cycle makes a lost or swapped piece visible.
    for (int i = 0; i < 200000; ++i) long_text += static_cast<char>('a' + i % 26);
    // The empty string is used both as a value and as a key. The text with NUL bytes is built with
    // its length of 4, because a plain literal would end at the first NUL. The quoted text would
    // break a statement that pasted values into its SQL.
    const std::vector<std::pair<std::string, std::string>> table = {
        {"empty", ""},
        {"", "under the empty key"},
        {"unicode", "\xC3\x9C" "bung \xE5\x85\xAC\xE4\xBA\xA4\xE8\xBD\xA6 \xF0\x9F\x9A\x8C"},
        {"\xF0\x9F\x9A\x8C key", "unicode key"},
        {"nul", std::string("a\0b\0", 4)},
        {"quotes", "it's \"quoted\"'); DELETE FROM kv; --"},
        {"long", long_text},
        {std::string(1000, 'k'), "long key"},
    };
    for (const auto& [key, value] : table) store().set_string(key, value);
    Store& s = restarted();
    // The fallback "missing" differs from every value, so the stored empty string is told apart
    // from an absent key. The label is cut to 20 bytes to keep the 1000-byte key out of the
    // output.
    for (const auto& [key, value] : table) EXPECT_EQ(s.get_string(key, "missing"), value) << key.substr(0, 20);
}

TEST_P(StoreValues, ClearAllErasesEverythingAndWritesGoOn) {
    store().set_int("coins", 10);
    store().set_float("volume", 0.5f);
    store().set_string("mode", "free");
    store().clear_all();
    // Checked before the restart as well: the clear must act on the running store, not just on the
    // file.
    EXPECT_FALSE(store().peek("coins").has_value());
    store().set_int("after", 1);
    // For the file backing, the restart shows that the clear reached the disk and that the write
    // after it was not swept away with the older values.
    Store& s = restarted();
    EXPECT_FALSE(s.peek("coins").has_value());
    EXPECT_FALSE(s.peek("volume").has_value());
    EXPECT_FALSE(s.peek("mode").has_value());
    EXPECT_EQ(s.get_int("after"), 1);
}

}  // namespace
