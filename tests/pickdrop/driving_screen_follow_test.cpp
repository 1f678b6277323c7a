// The driving screen's lines are written only when they change: played
// through a whole level, each must still read what it would read if it were
// worked out afresh at that point of every frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Ui.h"
#include "game/navigation/GoalMarker.h"
#include "game/pickdrop/Autopilot.h"
#include "game/pickdrop/GamePlayPickDrop.h"
#include "game/pickdrop/ObjectiveText.h"
#include "game/pickdrop/Speedometer.h"
#include "game/state/LevelClock.h"
#include "tests/common/ShippedGameTest.h"

namespace {

// Added to a component's own object after it, so it runs right after it in
// the frame, with nothing in between: compares what is shown with `fresh`.
class Witness : public engine::Component {
public:
    std::function<std::string()> shown;
    std::function<std::string()> fresh;
    std::vector<std::string> seen;  // each new value, in order
    int mismatches = 0;
    std::string first_mismatch;

    void on_frame() override {
        const std::string now = shown(), want = fresh();
        if (now != want && mismatches++ == 0) first_mismatch = "'" + now + "' where '" + want + "' was due";
        if (seen.empty() || seen.back() != now) seen.push_back(now);
    }
};

class DrivingScreenFollow : public testkit::ShippedGameTest {
protected:
    void SetUp() override {
        ShippedGameTest::SetUp();
        store->set_int("levelNo", 1);
        ASSERT_TRUE(runtime->load_now(scene_index()));
        frames(1);
        objective = runtime->find_component<game::ObjectiveText>();
        goal = runtime->find_component<game::GoalMarker>();
        level = runtime->find_component<game::GamePlayPickDrop>();
        speedometer = runtime->find_component<game::Speedometer>();
        ASSERT_TRUE(objective && goal && level && speedometer);
        ASSERT_NE(speedometer->speed_text.get(), nullptr);
        ASSERT_NE(objective->objective_text.get(), nullptr);
        ASSERT_NE(level->LevelCompleteTimerText.get(), nullptr);
        ASSERT_NE(level->LevelFailedTimerText.get(), nullptr);

        line = objective->object().add<Witness>();
        line->shown = [this] { return objective->objective_text.get()->text; };
        line->fresh = [this] { return objective->objective(); };

        target = goal->object().add<Witness>();
        target->shown = [this] { return goal->goal.value; };
        target->fresh = [this] {
            const engine::Object* o = goal->current_goal();
            return o ? o->path() : std::string();
        };

        speed = speedometer->object().add<Witness>();
        speed->shown = [this] { return speedometer->speed_text.get()->text; };
        speed->fresh = [this] {
            const auto* player = runtime->find_with_tag("Player");
            const auto* bus = player && player->active() ? player->get<engine::BusVehicle>() : nullptr;
            const float kmh = bus ? std::abs(bus->speed_kmh()) : 0.0f;
            return std::to_string(std::lround(std::isfinite(kmh) ? std::min(kmh, 999.0f) : 0.0f));
        };

        timer = level->object().add<Witness>();
        timer->shown = [this] {
            return level->LevelCompleteTimerText.get()->text + "|" + level->LevelFailedTimerText.get()->text;
        };
        timer->fresh = [this] {
            const std::string t =
                level->gameOver ? std::to_string(level->levelNo) : game::clock::elapsed_text(level->totalTime);
            return t + "|" + t;
        };
    }
    // Plays until the level is over and a second more.
    void play_level_out() {
        auto* pilot = runtime->find_component<game::Autopilot>(true);
        ASSERT_NE(pilot, nullptr);
        pilot->switch_on();
        for (int i = 0; i < 60 * 120 && !level->gameOver; ++i) frames(1);
        ASSERT_TRUE(level->gameOver) << "the autopilot finishes level 1";
        frames(60);
    }

    game::ObjectiveText* objective = nullptr;
    game::GoalMarker* goal = nullptr;
    game::GamePlayPickDrop* level = nullptr;
    game::Speedometer* speedometer = nullptr;
    Witness *line = nullptr, *target = nullptr, *timer = nullptr, *speed = nullptr;
};

TEST_F(DrivingScreenFollow, EveryLineReadsItsFreshValueAtEveryFrameOfALevel) {
    play_level_out();
    for (const Witness* w : {line, target, timer, speed}) EXPECT_EQ(w->mismatches, 0) << w->first_mismatch;

    // The level went through every stage, so the cases above were met.
    const std::vector<std::string> stages = {"Drive to the stop", "Passengers 0/2 boarding",
                                             "Passengers 1/2 boarding", "Drive to the drop-off"};
    for (const std::string& stage : stages)
        EXPECT_NE(std::find(line->seen.begin(), line->seen.end(), stage), line->seen.end()) << stage;
    EXPECT_NE(std::find(line->seen.begin(), line->seen.end(), "Passengers getting off"), line->seen.end());
    EXPECT_EQ(line->seen.back(), "") << "the level's panel speaks once it is over";
    EXPECT_GE(target->seen.size(), 3u) << "pick-up, drop-off, finish";
    EXPECT_GT(timer->seen.size(), 50u) << "the clock ticked second by second";
    EXPECT_EQ(timer->seen.back(), "1|1") << "the level number once over";
    EXPECT_GT(speed->seen.size(), 20u) << "the speed rose and fell km/h by km/h";
}

// Another writer may set a text between frames: the next frame puts the
// line back, as it did when the line was written every frame.
TEST_F(DrivingScreenFollow, ATextWrittenByAnotherIsPutBackNextFrame) {
    frames(2);
    engine::Text* objective_text = objective->objective_text.get();
    engine::Text* complete = level->LevelCompleteTimerText.get();
    const std::string objective_was = objective_text->text;
    ASSERT_EQ(objective_was, "Drive to the stop");
    objective_text->text = "scribble";
    complete->text = "scribble";
    goal->goal.value = "scribble";
    speedometer->speed_text.get()->text = "scribble";
    frames(1);
    EXPECT_EQ(objective_text->text, objective_was);
    EXPECT_EQ(complete->text, game::clock::elapsed_text(level->totalTime));
    EXPECT_EQ(goal->goal.value, goal->current_goal()->path());
    EXPECT_NE(speedometer->speed_text.get()->text, "scribble");
    for (const Witness* w : {line, target, timer, speed}) EXPECT_EQ(w->mismatches, 0) << w->first_mismatch;
}

}  // namespace
