// A level's record: stars by the level's target time, the best time and the
// most stars kept (never worse), bad saved values read as no record, and the
// level end rating a completion once and filling its panel.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/store/Store.h"
#include "engine/ui/Ui.h"
#include "game/state/LevelEnd.h"
#include "game/state/LevelRecord.h"
#include "game/state/LevelResultPanel.h"
#include "game/state/SavedKeys.h"
#include "tests/state/StateFixture.h"

namespace {

using statetest::StateTest;

// Comparisons such as < and <= are false when one side is NaN, so a rating or record check built
// only on them can take the wrong branch without warning.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

struct StarCase {
    float time;
    float target;
    int stars;
};

TEST(LevelStars, ByTheTargetTime) {
    // With a target of 60, times up to and including 60 earn three stars, times up to and
    // including 90, one and a half times the target, earn two, and slower ones earn one. The rows
    // sit on both sides of each limit.
    const StarCase cases[] = {
        {0.0f, 60.0f, 3},
        {59.9f, 60.0f, 3},
        {60.0f, 60.0f, 3},
        {60.1f, 60.0f, 2},
        {90.0f, 60.0f, 2},
        {90.1f, 60.0f, 1},
        {600.0f, 60.0f, 1},
        // No usable target: finishing is worth one star.
        {10.0f, 0.0f, 1},
        {10.0f, -5.0f, 1},
        {10.0f, kNaN, 1},
        {10.0f, kInf, 1},
        // A broken clock is not a fast run.
        {kNaN, 60.0f, 1},
        {kInf, 60.0f, 1},
    };
    for (const StarCase& c : cases)
        EXPECT_EQ(game::stars_for(c.time, c.target), c.stars) << "time " << c.time << " target " << c.target;
}

TEST(LevelClock, MinutesAndRoundedSeconds) {
    EXPECT_EQ(game::clock_text(0.0f), "00:00");
    // Seconds are rounded before they are split into minutes: 45.149 becomes 45, while 59.6
    // becomes 60 and carries over to "01:00" instead of showing "00:60".
    EXPECT_EQ(game::clock_text(45.149f), "00:45");
    EXPECT_EQ(game::clock_text(59.6f), "01:00");
    EXPECT_EQ(game::clock_text(125.0f), "02:05");
    // A negative or NaN time has no clock reading, so dashes stand in for the digits.
    EXPECT_EQ(game::clock_text(-1.0f), "--:--");
    EXPECT_EQ(game::clock_text(kNaN), "--:--");
}

class LevelRecordTest : public StateTest {
protected:
    // Describes a run of level 4. The record carries the keys to save under as well as the
    // figures, so record_run needs no level number of its own.
    game::RunRecord run(float time, float target = 60.0f) const {
        return game::RunRecord{game::keys::pickdrop_best_time(4), game::keys::pickdrop_stars(4), time, target};
    }
    float saved_best() const { return store->get_float(game::keys::pickdrop_best_time(4)); }
    int saved_stars() const { return store->get_int(game::keys::pickdrop_stars(4)); }
};

TEST_F(LevelRecordTest, TheFirstRunIsTheRecord) {
    const game::LevelResult r = game::record_run(*store, run(50.0f));
    EXPECT_EQ(r.stars, 3);
    EXPECT_TRUE(r.new_best);
    EXPECT_FLOAT_EQ(r.best_time, 50.0f);
    EXPECT_EQ(r.best_stars, 3);
    EXPECT_FLOAT_EQ(saved_best(), 50.0f);
    EXPECT_EQ(saved_stars(), 3);
    // The fallback of -1 comes back only if nothing is saved for level 5.
    EXPECT_EQ(store->get_float(game::keys::pickdrop_best_time(5), -1.0f), -1.0f) << "only the run's own level";
}

TEST_F(LevelRecordTest, ASlowerRunKeepsTheBestTimeAndStars) {
    game::record_run(*store, run(50.0f));
    // Against the target of 60, a time of 100 lies beyond the 90 limit and earns one star. The
    // result carries both this run's own rating and the kept record.
    const game::LevelResult r = game::record_run(*store, run(100.0f));
    EXPECT_EQ(r.stars, 1) << "the run itself is rated as it went";
    EXPECT_FALSE(r.new_best);
    EXPECT_FLOAT_EQ(r.best_time, 50.0f);
    EXPECT_EQ(r.best_stars, 3);
    EXPECT_FLOAT_EQ(saved_best(), 50.0f);
    EXPECT_EQ(saved_stars(), 3);
}

TEST_F(LevelRecordTest, AFasterRunReplacesTheBestAndRaisesTheStars) {
    game::record_run(*store, run(100.0f));
    ASSERT_EQ(saved_stars(), 1);
    // 70 beats the saved 100 and lies between 60 and 90, so the time improves and the stars rise
    // from one to two.
    const game::LevelResult r = game::record_run(*store, run(70.0f));
    EXPECT_TRUE(r.new_best);
    EXPECT_EQ(r.stars, 2);
    EXPECT_FLOAT_EQ(saved_best(), 70.0f);
    EXPECT_EQ(saved_stars(), 2);
}

TEST_F(LevelRecordTest, StarsNeverGoDownWhenTheTargetIsTightened) {
    // 55 is within the target of 60 and saves three stars. The next run has a target of 20, whose
    // two-star limit is 30, so 50 earns only one star although it is the faster time.
    game::record_run(*store, run(55.0f, 60.0f));
    // A faster run under a tighter target table: the best time improves, the stars stay.
    const game::LevelResult r = game::record_run(*store, run(50.0f, 20.0f));
    EXPECT_EQ(r.stars, 1);
    EXPECT_EQ(r.best_stars, 3);
    EXPECT_EQ(saved_stars(), 3);
    EXPECT_FLOAT_EQ(saved_best(), 50.0f);
}

TEST_F(LevelRecordTest, DamagedSavedValuesCountAsNoRecord) {
    // The times are zero, negative, NaN and infinite. The star counts include ones below zero and
    // above three.
    const struct {
        float best;
        int stars;
    } damaged[] = {{0.0f, 0}, {-3.0f, 7}, {kNaN, -1}, {kInf, 99}};
    for (const auto& d : damaged) {
        store->set_float(game::keys::pickdrop_best_time(4), d.best);
        store->set_int(game::keys::pickdrop_stars(4), d.stars);
        // 80 against a target of 60 earns two stars. If a saved 7 or 99 were believed, keeping the
        // higher count would leave it in place for good, and a saved time of 0 or -3 could never
        // be beaten.
        const game::LevelResult r = game::record_run(*store, run(80.0f));
        EXPECT_TRUE(r.new_best) << d.best;
        EXPECT_FLOAT_EQ(saved_best(), 80.0f) << d.best;
        EXPECT_EQ(saved_stars(), 2) << d.stars;
    }
}

TEST_F(LevelRecordTest, ARunWithABrokenClockSetsNoTimeToBeat) {
    game::record_run(*store, run(70.0f));
    // The NaN time must neither replace the saved 70 nor be reported as a new best.
    const game::LevelResult r = game::record_run(*store, run(kNaN));
    EXPECT_FALSE(r.new_best);
    EXPECT_FLOAT_EQ(saved_best(), 70.0f);
}

// The level end with a completion's run and a panel, and with a fail's reason.
class LevelEndRecordTest : public StateTest {
protected:
    // Builds the result panel with its four texts and three star images, then hides it. The stars
    // are pushed in order, so stars[0] to stars[2] here match the panel's own list.
    void SetUp() override {
        StateTest::SetUp();
        scenes({{"Level", [this](engine::Scene& scene) {
                     engine::Object* p = scene.create_object("Panel");
                     panel = p->add<game::LevelResultPanel>();
                     panel->level_text =
                         engine::CompRef<engine::Text>(scene.create_object("Level", p)->add<engine::Text>());
                     panel->reason_text =
                         engine::CompRef<engine::Text>(scene.create_object("Reason", p)->add<engine::Text>());
                     panel->time_text =
                         engine::CompRef<engine::Text>(scene.create_object("Time", p)->add<engine::Text>());
                     panel->best_text =
                         engine::CompRef<engine::Text>(scene.create_object("Best", p)->add<engine::Text>());
                     for (int i = 1; i <= 3; ++i) {
                         engine::Object* star = scene.create_object("Star" + std::to_string(i), p);
                         stars[i - 1] = star->add<engine::Image>();
                         panel->stars.push_back(star->ref());
                     }
                     p->set_active(false);
                 }}});
        ASSERT_TRUE(runtime->load_now(0));
    }
    // An end for a finished level 4 with a target of 60. Setting the run is what makes end_level
    // rate and save it.
    game::LevelEnding completion(float time) const {
        game::LevelEnding e;
        e.level = 4;
        e.run = game::RunRecord{game::keys::pickdrop_best_time(4), game::keys::pickdrop_stars(4), time, 60.0f};
        e.result_panel = engine::CompRef<game::LevelResultPanel>(panel);
        e.show = {panel->object().ref()};
        return e;
    }
    // Finds a text by its object's name under the panel. Neither lookup is checked for null, so
    // the name must be one that SetUp created.
    std::string text(const char* name) const {
        return runtime->find_object(std::string("Panel/") + name)->get<engine::Text>()->text;
    }
    game::LevelResultPanel* panel = nullptr;
    engine::Image* stars[3] = {};
    bool ended = false;
};

TEST_F(LevelEndRecordTest, ACompletionIsRatedSavedAndShown) {
    // The saved record is better than the run that follows. A time of 75 earns two stars and reads
    // 01:15, while the best line must still show the old 40 seconds as 00:40.
    store->set_float(game::keys::pickdrop_best_time(4), 40.0f);
    store->set_int(game::keys::pickdrop_stars(4), 3);
    ASSERT_TRUE(game::end_level(*runtime, ended, completion(75.0f)));

    EXPECT_EQ(text("Level"), "Level 4");
    EXPECT_EQ(text("Time"), "Time 01:15");
    EXPECT_EQ(text("Best"), "Best 00:40");
    EXPECT_EQ(text("Reason"), "");
    EXPECT_EQ(panel->shown_stars, 2);
    // Compares the two images with each other, so the test does not depend on the exact alpha of a
    // lit or unlit star.
    EXPECT_GT(stars[1]->alpha, stars[2]->alpha) << "the second star is lit, the third is not";
    EXPECT_FLOAT_EQ(store->get_float(game::keys::pickdrop_best_time(4)), 40.0f);
}

TEST_F(LevelEndRecordTest, ALevelIsRatedOnceEvenWhenItsEndIsCalledAgain) {
    ASSERT_TRUE(game::end_level(*runtime, ended, completion(100.0f)));
    // A time of 30 would earn three stars and beat the saved 100, so a second rating would show up
    // in both saved values.
    EXPECT_FALSE(game::end_level(*runtime, ended, completion(30.0f)));
    EXPECT_FLOAT_EQ(store->get_float(game::keys::pickdrop_best_time(4)), 100.0f);
    EXPECT_EQ(store->get_int(game::keys::pickdrop_stars(4)), 1);
    EXPECT_EQ(text("Best"), "New best!");
}

TEST_F(LevelEndRecordTest, AFailShowsItsReasonAndSavesNoRecord) {
    // Built by hand and not with completion(), so that the run stays unset. Without a run there is
    // no rating: no star is lit and neither record key is written.
    game::LevelEnding e;
    e.level = 4;
    e.reason = "Time is up";
    e.result_panel = engine::CompRef<game::LevelResultPanel>(panel);
    ASSERT_TRUE(game::end_level(*runtime, ended, e));
    EXPECT_EQ(text("Reason"), "Time is up");
    EXPECT_EQ(text("Level"), "Level 4");
    EXPECT_EQ(panel->shown_stars, 0);
    EXPECT_FALSE(store->peek(game::keys::pickdrop_best_time(4)));
    EXPECT_FALSE(store->peek(game::keys::pickdrop_stars(4)));
}

}  // namespace
