// What the level controller sets up when the scene is created and starts:
// the level objects, the bus on its start point, the saved settings, and
// what it does with saved values that the scene cannot play.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/audio/Audio.h"
#include "tests/pickdrop/PickDropFixture.h"

namespace {

using pickdroptest::PickDropTest;

// Writes a level, bus, mode, control scheme or volume to the store, starts the scene, and checks
// what the controller made of it: which objects are active, where the bus stands, what the
// engine's settings are and what the store holds afterwards. Saved values and changes made through
// extra must be in place before the start, because the controller acts on them while starting. The
// parameterised suites carry each input together with its expected outcome, and the last tests
// cover an empty store and a scene with empty lists.
TEST_F(PickDropTest, StartShowsOnlyTheSavedLevelAndPlacesTheSavedBusOnItsStart) {
    // Time is frozen beforehand, so reading 1 after the start shows that the controller sets the
    // scale itself.
    runtime->set_time_scale(0.0f);
    play(12, 2);
    EXPECT_EQ(runtime->time_scale(), 1.0f);
    EXPECT_EQ(game::GamePlayPickDrop::_instance, s.controller);
    EXPECT_EQ(controller().levelNo, 12);
    // levelNo counts from 1 and levelSelected from 0, so level 12 is element 11 of the level and
    // start lists.
    EXPECT_EQ(controller().levelSelected, 11);
    EXPECT_EQ(controller().busNo, 2);
    EXPECT_TRUE(s.levels_pick->active());
    for (int i = 0; i < pickdroptest::kLevels; ++i) EXPECT_EQ(s.levels[static_cast<std::size_t>(i)]->active(), i == 11);
    EXPECT_FALSE(s.map->active());
    EXPECT_FALSE(s.map->get<engine::MinimapController>()->enabled());
    EXPECT_TRUE(s.timer->active());
    EXPECT_TRUE(s.timer_img->active());
    EXPECT_FALSE(s.coin_img->active());
    EXPECT_TRUE(s.pause_btn->active());
    EXPECT_FALSE(s.new_next_btn->active());
    EXPECT_FALSE(s.free_course->active());

    EXPECT_FALSE(s.bus(0)->active());
    EXPECT_FALSE(s.bus(1)->active());
    ASSERT_TRUE(s.bus(2)->active());
    EXPECT_EQ(controller().startPoint.get(), s.starts[11]);
    const engine::Vec3 at = s.bus(2)->position();
    EXPECT_FLOAT_EQ(at.x, 120.0f);
    EXPECT_FLOAT_EQ(at.z, 5.0f);
    // The start of level 1 has a yaw of 9 degrees, so 108 also shows that the bus did not simply
    // take the first start.
    EXPECT_NEAR(s.bus(2)->yaw(), 108.0f, 1e-3f);
}

// The parent is turned by 90 degrees and the start by 9 within it, so the start's world yaw is 99.
// The bus gets 9, yet its position is the start's world position. Changing the rotation to the
// world one would turn the bus wherever a level's parent is rotated.
TEST_F(PickDropTest, TheBusTakesTheStartPointsOwnRotationNotItsWorldRotation) {
    extra = [](engine::Scene&, pickdroptest::LevelScene& scene) {
        scene.levels_pick->set_local_euler({0.0f, 90.0f, 0.0f});
    };
    play(1);
    EXPECT_NEAR(s.starts[0]->yaw(), 99.0f, 1e-3f);
    EXPECT_NEAR(s.bus(0)->yaw(), 9.0f, 1e-3f);
    const engine::Vec3 world = s.starts[0]->position();
    EXPECT_NEAR(glm::distance(s.bus(0)->position(), world), 0.0f, 1e-4f);
}

// The first three flags are true when the object is hidden on that level, but additional is true
// when its object is shown. This is why the test negates only the first three.
struct HideCase {
    int level;
    bool hide4, hide6, hide10, additional;
};

class LevelSpecificObjects : public PickDropTest, public ::testing::WithParamInterface<HideCase> {};

TEST_P(LevelSpecificObjects, AreHiddenOrShownByLevel) {
    play(GetParam().level);
    EXPECT_EQ(s.hide4->active(), !GetParam().hide4);
    EXPECT_EQ(s.hide6->active(), !GetParam().hide6);
    EXPECT_EQ(s.hide10->active(), !GetParam().hide10);
    EXPECT_EQ(s.additional->active(), GetParam().additional);
}

// For example, level 14 hides only hide10, and levels 4 and 15 hide nothing and show no additional
// object. Levels 16 and 20 show the additional object and keep the other three.
INSTANTIATE_TEST_SUITE_P(
    Levels, LevelSpecificObjects,
    ::testing::Values(HideCase{1, true, false, false, false}, HideCase{4, false, false, false, false},
                      HideCase{6, false, true, false, false}, HideCase{10, false, false, true, false},
                      HideCase{11, true, false, false, false}, HideCase{14, false, false, true, false},
                      HideCase{15, false, false, false, false}, HideCase{16, false, false, false, true},
                      HideCase{20, false, false, false, true}),
    [](const ::testing::TestParamInfo<HideCase>& info) { return "Level" + std::to_string(info.param.level); });

TEST_F(PickDropTest, FreeModeRunsTheCourseWithTheMapAndCoinsInsteadOfALevel) {
    // Level 18 lies between 16 and 20, which show the additional object in level play, so the
    // saved level could bring it up if free mode did not rule it out.
    store->set_int(game::keys::level_no, 18);
    play_free_mode(1);
    EXPECT_TRUE(controller().isFreeMode);
    EXPECT_TRUE(s.free_course->active());
    EXPECT_TRUE(s.map->active());
    EXPECT_TRUE(s.refill_bar->active());
    EXPECT_FALSE(s.free_rails->active());
    EXPECT_FALSE(s.additional->active()) << "never in free mode, whatever the saved level";
    EXPECT_FALSE(s.levels_pick->active());
    EXPECT_TRUE(s.coin_img->active());
    EXPECT_FALSE(s.timer_img->active());
    // The bus starts from the course's own start point, not from that of the saved level.
    EXPECT_EQ(controller().startPoint.get(), s.free_start);
    EXPECT_NEAR(glm::distance(s.bus(1)->position(), s.free_start->position()), 0.0f, 1e-4f);
}

struct SchemeCase {
    // No value means that the key was never written, which the controller treats as
    // "SteeringWheel".
    std::optional<std::string> saved;
    std::int32_t mode;
    const char* saved_after;
};

class SavedScheme : public PickDropTest, public ::testing::WithParamInterface<SchemeCase> {};

TEST_P(SavedScheme, IsAppliedWhenTheSceneStarts) {
    // 7 is none of the expected modes, so the check cannot pass on a value left over from before
    // the start.
    engine::ControlSettings::of(*runtime).mode = 7;
    if (GetParam().saved) store->set_string(game::keys::games_control, *GetParam().saved);
    play(1);
    // controlSelected keeps the text exactly as saved, while the store may be rewritten. A saved
    // "touch" stays "touch" here, gives mode 0 and is stored back as "Touch".
    EXPECT_EQ(controller().controlSelected, GetParam().saved.value_or("SteeringWheel"));
    EXPECT_EQ(engine::ControlSettings::of(*runtime).mode, GetParam().mode);
    EXPECT_EQ(store->get_string(game::keys::games_control), GetParam().saved_after);
}

INSTANTIATE_TEST_SUITE_P(Schemes, SavedScheme,
                         ::testing::Values(SchemeCase{std::nullopt, 2, "SteeringWheel"},
                                           SchemeCase{"SteeringWheel", 2, "SteeringWheel"},
                                           SchemeCase{"Touch", 0, "Touch"}, SchemeCase{"Gyro", 1, "Gyro"},
                                           SchemeCase{"touch", 0, "Touch"}, SchemeCase{"", 0, "Touch"}));

TEST_F(PickDropTest, TouchSchemeSurvivesARestart) {
    store->set_string(game::keys::games_control, "Touch");
    play(2);
    controller().OnClickRestartBtn();
    // The restart gets two frames to take effect before the results are read.
    frames(2);
    EXPECT_EQ(store->get_string(game::keys::games_control), "Touch");
    EXPECT_EQ(engine::ControlSettings::of(*runtime).mode, 0);
}

struct VolumeCase {
    // A missing value and a saved 0 must stay distinct: the first plays at full volume, the second
    // is silent.
    std::optional<float> saved;
    float master;
};

class SavedVolume : public PickDropTest, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(SavedVolume, SetsTheMasterVolumeAndAMissingOneIsFull) {
    // Half volume is not expected by any case, so a start that left the volume alone would fail
    // them all.
    engine::Audio::of(*runtime).set_master_volume(0.5f);
    if (GetParam().saved) store->set_float(game::keys::volume, *GetParam().saved);
    play(1);
    EXPECT_FLOAT_EQ(engine::Audio::of(*runtime).master_volume(), GetParam().master);
    EXPECT_EQ(saved(game::keys::volume), GetParam().saved.has_value()) << "reading writes nothing";
}

INSTANTIATE_TEST_SUITE_P(Volumes, SavedVolume,
                         ::testing::Values(VolumeCase{std::nullopt, 1.0f}, VolumeCase{0.0f, 0.0f},
                                           VolumeCase{0.25f, 0.25f}, VolumeCase{1.0f, 1.0f}));

// The two flags say which saved value is out of range. Each fault is replaced on its own, so a bad
// level keeps a good bus and the other way round.
struct BadSelection {
    const char* name;
    int level;
    int bus;
    bool level_fault;
    bool bus_fault;
};

class OutOfRangeSelection : public PickDropTest, public ::testing::WithParamInterface<BadSelection> {};

TEST_P(OutOfRangeSelection, IsLoggedAndPlaysLevelOneWithBusZero) {
    const BadSelection& c = GetParam();
    play(c.level, c.bus);
    const int level = c.level_fault ? 1 : c.level;
    const int bus = c.bus_fault ? 0 : c.bus;

    // Each flag adds one as a number, so "Both" expects two lines and "InRange" none. This total
    // also catches extra messages that the two exact texts below would miss.
    EXPECT_EQ(log_count("PICKDROP: "), static_cast<std::size_t>(c.level_fault + c.bus_fault));
    EXPECT_EQ(log_count("PICKDROP: GamePlayPickDrop 'GamePlay'.levelNo: saved \"levelNo\" " + std::to_string(c.level) +
                        " is outside the 20 levels; playing level 1"),
              c.level_fault ? 1u : 0u);
    EXPECT_EQ(log_count("PICKDROP: GamePlayPickDrop 'GamePlay'.busNo: saved \"busNo\" " + std::to_string(c.bus) +
                        " is outside the " + std::to_string(pickdroptest::kBuses) + " buses; playing bus 0"),
              c.bus_fault ? 1u : 0u);
    EXPECT_EQ(controller().levelNo, level);
    EXPECT_EQ(controller().busNo, bus);
    for (int i = 0; i < pickdroptest::kLevels; ++i)
        EXPECT_EQ(s.levels[static_cast<std::size_t>(i)]->active(), i == level - 1) << i;
    for (int b = 0; b < pickdroptest::kBuses; ++b) EXPECT_EQ(s.bus(b)->active(), b == bus) << b;
    EXPECT_NEAR(glm::distance(s.bus(bus)->position(), s.starts[static_cast<std::size_t>(level - 1)]->position()), 0.0f,
                1e-4f);
    // The scene and the save agree on what is played, so the level's rewards follow it.
    EXPECT_EQ(store->get_int(game::keys::level_no), level);
    // The replaced numbers are written back to the store. With level 99 and bus 42 saved, it holds
    // level 1 and bus 0 after the start.
    EXPECT_EQ(store->get_int(game::keys::bus_no), bus);
    controller().LevelCompleteFunctionality();
    // The unlock follows the level really played: a saved 99 plays level 1 and so unlocks level 2.
    EXPECT_EQ(store->get_int(game::keys::level_unlock(level + 1)), 1);
    controller().OnClickPauseBtn();
    // Pausing makes the body of the chosen bus kinematic, which shows that the controller holds
    // the replacement bus and not the bad index.
    EXPECT_TRUE(s.body(bus)->kinematic);
}

// Both ends are covered: level 0 and 21 lie just outside 1 to 20, and bus -1 and 3 just outside 0
// to 2. "InRange" guards against valid choices being replaced.
INSTANTIATE_TEST_SUITE_P(Selections, OutOfRangeSelection,
                         ::testing::Values(BadSelection{"LevelZero", 0, 1, true, false},
                                           BadSelection{"LevelPastTheLast", 21, 2, true, false},
                                           BadSelection{"NegativeLevel", -3, 0, true, false},
                                           BadSelection{"BusPastTheLast", 8, 3, false, true},
                                           BadSelection{"NegativeBus", 8, -1, false, true},
                                           BadSelection{"Both", 99, 42, true, true},
                                           BadSelection{"InRange", 19, 2, false, false}),
                         [](const ::testing::TestParamInfo<BadSelection>& info) { return info.param.name; });

TEST_F(PickDropTest, AFreshInstallPlaysLevelOneWithTheFirstBus) {
    // load() is given no level or bus, and the test saves none, so the controller has to fall back
    // on its defaults.
    load();
    EXPECT_EQ(controller().levelNo, 1);
    EXPECT_TRUE(s.levels[0]->active());
    EXPECT_TRUE(s.bus(0)->active());
    EXPECT_EQ(s.countdown_text->text, "09:60") << "the countdown reads the level the controller plays";
}

TEST_F(PickDropTest, ASceneWithoutLevelsOrBusesStartsWithoutIndexingPastThem) {
    // The lists are emptied before the controller starts, so even the fallback of level 1 and bus
    // 0 has no element to use.
    extra = [](engine::Scene&, pickdroptest::LevelScene& scene) {
        scene.controller->lvls.clear();
        scene.controller->buses.clear();
    };
    play(3, 1);
    // The message names level 1 although level 3 was saved, because with no levels every number is
    // out of range and is replaced first.
    EXPECT_EQ(log_count("PICKDROP: GamePlayPickDrop 'GamePlay'.lvls: has no level object for level 1"), 1u);
    EXPECT_EQ(log_count("PICKDROP: GamePlayPickDrop 'GamePlay'.buses: has 0 elements; element 0 is needed"), 1u);
    // Pause, resume and completion are called with no bus or level object present. Each must get
    // through without indexing the empty lists, and gameOver shows that completion still took
    // effect.
    controller().OnClickPauseBtn();
    controller().OnClickResumeBtn();
    controller().LevelCompleteFunctionality();
    EXPECT_TRUE(controller().gameOver);
}

}  // namespace
