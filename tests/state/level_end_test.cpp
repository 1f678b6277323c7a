// The level end that every mode's controller runs: decided once, paid once,
// the next level unlocked, the panel's figures, time stopped.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/store/Store.h"
#include "engine/ui/Ui.h"
#include "game/state/LevelEnd.h"
#include "game/state/SavedKeys.h"
#include "tests/state/StateFixture.h"

namespace {

using statetest::StateTest;

// A driving screen with a timer and a pause button, and a hidden end panel with its two figures.
class LevelEndTest : public StateTest {
protected:
    // The base set-up goes first because the runtime and store used here are inherited from it.
    // The object pointers stay null until load_now(0) runs the builder below, so a test may use
    // them only once this has succeeded.
    void SetUp() override {
        StateTest::SetUp();
        scenes({{"Level", [this](engine::Scene& scene) {
                     timer = scene.create_object("Timer");
                     pause = scene.create_object("PauseBtn");
                     panel = scene.create_object("EndPanel");
                     earned = scene.create_object("Earned", panel)->add<engine::Text>();
                     balance = scene.create_object("Balance", panel)->add<engine::Text>();
                     // The panel starts hidden and time starts at 1, so a shown panel or a time
                     // scale of 0 later can only come from end_level.
                     panel->set_active(false);
                 }}});
        ASSERT_TRUE(runtime->load_now(0));
        runtime->set_time_scale(1.0f);
    }
    // Gathers the loaded scene's objects into one full ending, so it has to be called after SetUp.
    // Tests that need a gap or another setting change the returned copy. A reward of 0 plays the
    // part of a failed level.
    game::LevelEnding ending(std::int32_t reward, std::string unlock_key = "") const {
        game::LevelEnding e;
        e.reward = reward;
        e.unlock_key = std::move(unlock_key);
        e.hide = {timer->ref(), pause->ref()};
        e.show = {panel->ref()};
        e.reward_text = engine::CompRef<engine::Text>(earned);
        e.balance_text = engine::CompRef<engine::Text>(balance);
        return e;
    }
    // Reads the saved balance rather than the panel's text, so that what was paid and what is
    // shown are checked apart.
    std::int32_t coins() const { return store->get_int(game::keys::rewarded_coins); }

    engine::Object* timer = nullptr;
    engine::Object* pause = nullptr;
    engine::Object* panel = nullptr;
    engine::Text* earned = nullptr;
    engine::Text* balance = nullptr;
    // The caller owns this flag and end_level sets it. It is what makes a second call return
    // false, so it has to live as long as the level does.
    bool ended = false;
};

// The whole path in one go: 250 saved coins plus a reward of 1000 give 1250 both in the store and
// on the panel, while the earned figure shows the reward alone.
TEST_F(LevelEndTest, EndsTheLevelWithEveryStep) {
    store->set_int(game::keys::rewarded_coins, 250);
    EXPECT_TRUE(game::end_level(*runtime, ended, ending(1000, game::keys::level_unlock(4))));

    EXPECT_TRUE(ended);
    EXPECT_EQ(coins(), 1250);
    EXPECT_EQ(store->get_int(game::keys::level_unlock(4)), 1);
    EXPECT_FALSE(timer->active());
    EXPECT_FALSE(pause->active());
    EXPECT_TRUE(panel->active());
    EXPECT_EQ(earned->text, "1000");
    EXPECT_EQ(balance->text, "1250");
    EXPECT_EQ(runtime->time_scale(), 0.0f);
}

TEST_F(LevelEndTest, IsDecidedOnceAndLaterEndsChangeNothing) {
    store->set_int(game::keys::rewarded_coins, 10);
    ASSERT_TRUE(game::end_level(*runtime, ended, ending(500)));
    // The player dismisses the panel and time runs again; a second end must not pay or show anything.
    panel->set_active(false);
    runtime->set_time_scale(1.0f);

    EXPECT_FALSE(game::end_level(*runtime, ended, ending(1000, game::keys::level_unlock(2))));
    EXPECT_EQ(coins(), 510) << "paid once";
    // peek tells a key that was never written from one that holds 0, which the plain number from
    // get_int could not show.
    EXPECT_FALSE(store->peek(game::keys::level_unlock(2)).has_value());
    EXPECT_FALSE(panel->active());
    // The second ending refers to the same text and carries 1000, so a figure still at 500 shows
    // that the panel was not filled again.
    EXPECT_EQ(earned->text, "500");
    EXPECT_EQ(runtime->time_scale(), 1.0f);
}

// The flag is set before the first call here, so the refusal depends on the flag alone and not on
// an earlier payment. No balance key is even created.
TEST_F(LevelEndTest, AnEndAlreadyDecidedElsewhereDoesNothing) {
    ended = true;
    EXPECT_FALSE(game::end_level(*runtime, ended, ending(1000)));
    EXPECT_FALSE(store->peek(game::keys::rewarded_coins).has_value());
    EXPECT_TRUE(timer->active());
    EXPECT_FALSE(panel->active());
    EXPECT_EQ(runtime->time_scale(), 1.0f);
}

// Counts the writes that reach the saved file.
class CountingBackend : public engine::StoreBackend {
public:
    // The store takes ownership of the backend, so the count is kept outside by reference for the
    // test to read. The counter must outlive the store, which is why it is declared first.
    explicit CountingBackend(int& writes) : writes_(writes) {}
    std::map<std::string, engine::StoredValue> load_all() override { return {}; }
    engine::SaveResult put(const std::string&, const engine::StoredValue&) override {
        ++writes_;
        return {};
    }
    void erase_all() override {}

private:
    int& writes_;
};

// Uses its own store and runtime without a scene, so that the backend can count. The default
// ending names no objects and pays nothing, yet it still succeeds and stops time.
TEST(LevelEndWrites, ANothingRewardAndNoUnlockKeyWriteNothing) {
    int writes = 0;
    engine::Store counted(std::make_unique<CountingBackend>(writes));
    engine::Runtime rt(counted);
    bool ended = false;
    game::LevelEnding nothing;
    ASSERT_TRUE(game::end_level(rt, ended, nothing));
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(rt.time_scale(), 0.0f);

    // A fresh flag is needed because the first ending has already set the other one. Starting from
    // no balance, the reward of 5 costs one write and the unlock key another; the repeated call
    // adds none.
    bool next_ended = false;
    game::LevelEnding paid;
    paid.reward = 5;
    paid.unlock_key = game::keys::level_unlock(2);
    ASSERT_TRUE(game::end_level(rt, next_ended, paid));
    EXPECT_EQ(writes, 2) << "the unlock key and the balance, once each";
    EXPECT_FALSE(game::end_level(rt, next_ended, paid));
    EXPECT_EQ(writes, 2);
}

// With no reward the figures are still filled in: "0" earned and the untouched 42 as the balance,
// not texts left blank.
TEST_F(LevelEndTest, AFailShowsANothingRewardAndTheBalanceAsItStands) {
    store->set_int(game::keys::rewarded_coins, 42);
    ASSERT_TRUE(game::end_level(*runtime, ended, ending(0)));
    EXPECT_EQ(coins(), 42);
    EXPECT_EQ(earned->text, "0");
    EXPECT_EQ(balance->text, "42");
}

TEST_F(LevelEndTest, UnsetPartsAreSkippedAndTheRestStillHappens) {
    game::LevelEnding e = ending(300, game::keys::level_unlock(7));
    e.hide.push_back(engine::ObjectRef());
    // The unset reference goes in front of the real panel, so a loop that stopped at the first gap
    // instead of skipping it would leave the panel hidden.
    e.show.insert(e.show.begin(), engine::ObjectRef());
    e.reward_text = engine::CompRef<engine::Text>();
    ASSERT_TRUE(game::end_level(*runtime, ended, e));
    EXPECT_EQ(coins(), 300);
    EXPECT_EQ(store->get_int(game::keys::level_unlock(7)), 1);
    EXPECT_TRUE(panel->active());
    EXPECT_EQ(balance->text, "300");
    EXPECT_EQ(runtime->time_scale(), 0.0f);
}

// A level that plays on behind its fail panel keeps time running, and still ends once.
TEST_F(LevelEndTest, AnEndingThatKeepsTimeRunningLeavesTheTimeScale) {
    game::LevelEnding e = ending(0);
    e.stop_time = false;
    runtime->set_time_scale(1.0f);
    ASSERT_TRUE(game::end_level(*runtime, ended, e));
    EXPECT_TRUE(panel->active());
    EXPECT_FALSE(timer->active());
    EXPECT_EQ(runtime->time_scale(), 1.0f);
    // This second ending keeps the default stop_time, which would set the time scale to 0 if it
    // were carried out. The scale staying at 1 shows the flag is checked before that step.
    EXPECT_FALSE(game::end_level(*runtime, ended, ending(1000)));
    EXPECT_EQ(coins(), 0);
    EXPECT_EQ(runtime->time_scale(), 1.0f);
}

// The balance starts 10 below the largest 32-bit value, 2147483647, so adding 1000 would overflow.
// The sum is held at the top, and the panel shows that same held figure.
TEST_F(LevelEndTest, ADamagedHugeBalanceStopsAtTheLargestFigure) {
    const std::int32_t top = std::numeric_limits<std::int32_t>::max();
    store->set_int(game::keys::rewarded_coins, top - 10);
    ASSERT_TRUE(game::end_level(*runtime, ended, ending(1000)));
    EXPECT_EQ(coins(), top);
    EXPECT_EQ(balance->text, std::to_string(top));
}

}  // namespace
