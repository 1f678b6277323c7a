// How the store drives its backend: what is loaded, what is written through.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/store/Store.h"

namespace {

using engine::Store;
using engine::StoredValue;

// Kept outside the backend because the store owns that one. The test holds this record and reads
// it after the calls, so it must be declared before the store and outlive it.
struct Calls {
    std::vector<std::pair<std::string, StoredValue>> puts;
    int erases = 0;
    int idles = 0;
};

class RecordingBackend : public engine::StoreBackend {
public:
    RecordingBackend(Calls& calls, std::map<std::string, StoredValue> saved) : calls_(calls), saved_(std::move(saved)) {}
    std::map<std::string, StoredValue> load_all() override { return saved_; }
    engine::SaveResult put(const std::string& key, const StoredValue& value) override {
        calls_.puts.emplace_back(key, value);
        return {};
    }
    void erase_all() override { ++calls_.erases; }
    void idle() override { ++calls_.idles; }

private:
    Calls& calls_;
    std::map<std::string, StoredValue> saved_;
};

Store make_store(Calls& calls, std::map<std::string, StoredValue> saved = {}) {
    return Store(std::make_unique<RecordingBackend>(calls, std::move(saved)));
}

// One key of each stored type is loaded. The empty list of puts shows that loading does not write
// the values back.
TEST(StoreBackend, StartsFromWhatTheBackendLoads) {
    Calls calls;
    Store store = make_store(calls, {{"coins", std::int32_t{250}}, {"volume", 0.25f}, {"mode", std::string("free")}});
    EXPECT_EQ(store.get_int("coins"), 250);
    EXPECT_EQ(store.get_float("volume"), 0.25f);
    EXPECT_EQ(store.get_string("mode"), "free");
    EXPECT_TRUE(calls.puts.empty());
}

// Eight sets lead to five puts. A set is skipped only when type and value both match what is held:
// 6 to 6.0f is a change, 0.0f to -0.0f is one too, and an empty string under a new key is written
// once.
TEST(StoreBackend, ChangesAreWrittenThroughOnce) {
    Calls calls;
    Store store = make_store(calls, {{"coins", std::int32_t{5}}});
    store.set_int("coins", 5);       // same as loaded
    store.set_int("coins", 6);
    store.set_int("coins", 6);       // same again
    store.set_float("coins", 6.0f);  // same number, other type
    store.set_float("volume", 0.0f);
    store.set_float("volume", -0.0f);
    store.set_string("name", "");
    store.set_string("name", "");
    const std::vector<std::pair<std::string, StoredValue>> expected = {
        {"coins", std::int32_t{6}}, {"coins", 6.0f}, {"volume", 0.0f}, {"volume", -0.0f}, {"name", std::string()}};
    ASSERT_EQ(calls.puts.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(calls.puts[i].first, expected[i].first) << i;
        // index() tells which type the variant holds, so the int 6 and the float 6.0f are told
        // apart.
        EXPECT_EQ(calls.puts[i].second.index(), expected[i].second.index()) << i;
    }
    // 0.0f and -0.0f compare equal, so only the sign bit can prove that the fourth put carried the
    // negative zero.
    EXPECT_TRUE(std::signbit(std::get<float>(calls.puts[3].second)));
}

TEST(StoreBackend, ClearAndIdleReachTheBackend) {
    Calls calls;
    Store store = make_store(calls, {{"coins", std::int32_t{5}}});
    store.idle();
    store.clear_all();
    EXPECT_EQ(calls.idles, 1);
    EXPECT_EQ(calls.erases, 1);
    EXPECT_FALSE(store.peek("coins").has_value());
    // After a clear, writing the old value again is a change.
    store.set_int("coins", 5);
    // The 5 equals the value loaded at the start, so a put here shows that the clear also emptied
    // what the store compares against.
    EXPECT_EQ(calls.puts.size(), 1u);
}

// A null backend is allowed: setting, clearing and setting again work on the values in memory
// alone.
TEST(StoreBackend, NoBackendMeansMemoryOnly) {
    Store store(nullptr);
    store.set_int("coins", 3);
    store.clear_all();
    store.set_string("mode", "free");
    EXPECT_EQ(store.get_string("mode"), "free");
    EXPECT_FALSE(store.peek("coins").has_value());
}

TEST(StoreBackend, InMemoryStoresForgetOnClose) {
    auto first = Store::in_memory();
    first->set_int("coins", 3);
    EXPECT_EQ(first->get_int("coins"), 3);
    // The second store is made while the first is still open, so the missing key shows that the
    // two share nothing.
    EXPECT_FALSE(Store::in_memory()->peek("coins").has_value());
}

}  // namespace
