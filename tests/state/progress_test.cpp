// The progress lines the game writes as it saves unlocks, rewards and
// purchases: a line claims a save only when the save happened.
#include "game/state/Progress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/Store.h"

namespace {

using engine::Log;
using engine::StoredValue;

// Refuses every write while `failing` is set, as a full disk does.
class SwitchedBackend : public engine::StoreBackend {
public:
    // Held by reference so that a test can switch failure on halfway, after the store has taken
    // ownership of the backend.
    explicit SwitchedBackend(bool& failing) : failing_(failing) {}
    std::map<std::string, StoredValue> load_all() override { return {}; }
    engine::SaveResult put(const std::string&, const StoredValue&) override {
        if (failing_) return {false, "database or disk is full"};
        return {};
    }
    void erase_all() override {}

private:
    bool& failing_;
};

std::vector<std::string> progress_lines() {
    std::vector<std::string> found;
    // rfind with position 0 can match only at the start of the text, so a line that merely
    // mentions the prefix further in is left out. Log order is kept, which the comparison relies
    // on.
    for (const engine::LogLine& line : Log::lines())
        if (line.text.rfind("PROGRESS: ", 0) == 0) found.push_back(line.text);
    return found;
}

// Seven calls give five lines: the repeated unlock and the payment of 0 report nothing. The
// balance runs 5000, 6000 after the pay, 4000 after the bus, then 5000.
TEST(Progress, EachStepIsSavedThenReportedAndAFailedSaveIsNotReportedAsSaved) {
    bool failing = false;
    engine::Store store(std::make_unique<SwitchedBackend>(failing));
    store.set_int("rewardedCoins", 5000);
    // The log is shared by the whole process, so earlier lines have to go before the steps under
    // test.
    Log::clear();
    game::progress::unlock(store, "level2Unlock");
    game::progress::unlock(store, "level2Unlock");
    game::progress::pay(store, 1000);
    game::progress::pay(store, 0);
    game::progress::buy_bus(store, 1, 2000);
    failing = true;
    game::progress::unlock(store, "level3Unlock");
    game::progress::pay(store, 1000);
    const std::vector<std::string> expected = {
        "PROGRESS: unlocked level2Unlock",
        "PROGRESS: paid 1000 coins, balance 6000",
        "PROGRESS: bought bus 1 for 2000 coins, balance 4000",
        "PROGRESS: unlocked level3Unlock; not saved yet",
        "PROGRESS: paid 1000 coins, balance 5000; not saved yet",
    };
    EXPECT_EQ(progress_lines(), expected);
    EXPECT_EQ(store.get_int("level2Unlock"), 1);
    EXPECT_EQ(store.get_int("currentbusindex1"), 1);
    // The last payment never reached the backend, yet the store reads 5000: a refused write keeps
    // the new value in memory, and the line says it is not saved yet.
    EXPECT_EQ(store.get_int("rewardedCoins"), 5000);
}

// Both ends are held. For example bottom + 5 with a reward of -10 would land 5 below the range and
// stays at bottom, while -40 plus 1000 is ordinary arithmetic and gives 960.
TEST(Progress, SumsStopAtTheEndsOfTheRange) {
    constexpr std::int32_t top = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t bottom = std::numeric_limits<std::int32_t>::min();
    struct Case {
        std::int32_t balance, reward, after;
    };
    for (const Case& c : {Case{top - 100, 1000, top}, Case{top, 1, top}, Case{bottom + 5, -10, bottom},
                          Case{-40, 1000, 960}}) {
        auto store = engine::Store::in_memory();
        store->set_int("rewardedCoins", c.balance);
        EXPECT_EQ(game::progress::pay(*store, c.reward), c.after) << c.balance << " + " << c.reward;
        EXPECT_EQ(store->get_int("rewardedCoins"), c.after);
    }
    // Buying subtracts, so it can pass the lower end: bottom + 1 less a price of top is far below
    // the range and is held at bottom.
    auto store = engine::Store::in_memory();
    store->set_int("rewardedCoins", bottom + 1);
    game::progress::buy_bus(*store, 2, top);
    EXPECT_EQ(store->get_int("rewardedCoins"), bottom);
}

}  // namespace
