/*
 * Checks the rules a MonkeyWatch holds a running game to. Each test builds a watch from a store,
 * changes the store or the sight as play might, and asks check() for a verdict: an empty string
 * when all is well, otherwise a sentence about what broke. The log lines in a sight are what
 * justify a change in the store, so the tests pair changes with and without them.
 */
#include "app/MonkeyWatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/store/Store.h"

namespace {

using app::MonkeySight;
using app::MonkeyWatch;

// A sight that gives no cause for complaint; a test then spoils one value at a time, so a
// complaint can be traced to that value.
MonkeySight seen(std::vector<std::string> log = {}) {
    MonkeySight s;
    s.log = std::move(log);
    s.scene = "MainMenu";
    s.objects = 100;
    s.resident_bytes = 100u << 20;
    return s;
}

// A store as a player left it: some coins, one unlock, one bus bought.
struct Watched : ::testing::Test {
    std::unique_ptr<engine::Store> store = engine::Store::in_memory();
    void SetUp() override {
        store->set_int("rewardedCoins", 1000);
        store->set_int("level2Unlock", 1);
        store->set_int("currentbusindex1", 1);
    }
};

TEST_F(Watched, BalanceMovesOnlyByWhatWasReported) {
    struct Case {
        const char* what;
        std::int32_t balance;
        std::vector<std::string> log;
        bool holds;
    };
    // All cases start from 1000 coins. In the last one 1000 + 2147483000 would pass the 32-bit
    // limit by 353, so the balance stops at 2147483647 and still counts as reported.
    const std::vector<Case> cases = {
        {"nothing happened", 1000, {}, true},
        {"a reward", 1200, {"PROGRESS: paid 200 coins, balance 1200"}, true},
        {"a reward not yet saved", 1200, {"PROGRESS: paid 200 coins, balance 1200; not saved yet"}, true},
        {"coins from nowhere", 1200, {}, false},
        {"coins gone with no purchase", 900, {}, false},
        {"a reward paid twice", 1400, {"PROGRESS: paid 200 coins, balance 1200"}, false},
        {"a negative balance", -5, {}, false},
        {"a reward stops at the top", 2147483647, {"PROGRESS: paid 2147483000 coins, balance 2147483647"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto fresh = engine::Store::in_memory();
        fresh->set_int("rewardedCoins", 1000);
        // The watch must be built before the balance changes, since it takes the store's state at
        // that moment as its starting point.
        MonkeyWatch watch(*fresh);
        fresh->set_int("rewardedCoins", c.balance);
        EXPECT_EQ(watch.check(*fresh, seen(c.log)).empty(), c.holds) << watch.check(*fresh, seen(c.log));
    }
}

TEST_F(Watched, APurchaseTakesItsPriceAndTheBusStaysBought) {
    MonkeyWatch watch(*store);
    store->set_int("currentbusindex2", 1);
    // 1000 coins less the reported price of 600 leave 400.
    store->set_int("rewardedCoins", 400);
    EXPECT_EQ(watch.check(*store, seen({"PROGRESS: bought bus 2 for 600 coins, balance 400"})), "");
    store->set_int("currentbusindex2", 0);
    EXPECT_EQ(watch.check(*store, seen()), "\"currentbusindex2\" was taken back (now 0)");
}

TEST_F(Watched, UnlocksAreNeverTakenBackNorAppearUnreported) {
    MonkeyWatch watch(*store);
    store->set_int("level3Unlock", 1);
    EXPECT_EQ(watch.check(*store, seen()), "\"level3Unlock\" became 1 with no unlock or purchase reported");
    // This watch is built when level3Unlock is already 1, so that unlock belongs to its starting
    // point and needs no report.
    MonkeyWatch after(*store);
    store->set_int("level4Unlock", 1);
    EXPECT_EQ(after.check(*store, seen({"PROGRESS: unlocked level4Unlock"})), "");
    store->set_int("level2Unlock", 0);
    EXPECT_EQ(after.check(*store, seen()), "\"level2Unlock\" was taken back (now 0)");
}

TEST_F(Watched, TimeScaleObjectsAndMemoryStayInBounds) {
    MonkeyWatch watch(*store);
    MonkeySight s = seen();
    EXPECT_EQ(watch.check(*store, s), "");
    s.time_scale = 0.0f;
    EXPECT_EQ(watch.check(*store, s), "");
    s.time_scale = 0.5f;
    EXPECT_NE(watch.check(*store, s).find("time scale"), std::string::npos);
    s.time_scale = 1.0f;
    // One object more than the slack allows above the 100 of the first sight.
    s.objects = 100 + MonkeyWatch::kObjectSlack + 1;
    EXPECT_NE(watch.check(*store, s).find("objects"), std::string::npos);
    // Another scene is measured against its own first sight.
    s.scene = "PickAndDropGamePlay";
    EXPECT_EQ(watch.check(*store, s), "");
    s.resident_bytes += MonkeyWatch::kMemorySlack + 1;
    EXPECT_NE(watch.check(*store, s).find("resident memory"), std::string::npos);
}

}  // namespace
