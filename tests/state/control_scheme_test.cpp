// The one pairing of saved control-scheme words and the vehicle's control
// modes, both ways, and what choosing and using a scheme touch.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/store/Store.h"
#include "engine/vehicle/ControlSettings.h"
#include "game/state/ControlScheme.h"
#include "game/state/SavedKeys.h"

namespace {

using engine::ControlSettings;

// The fixture gives each test its own in-memory store and a runtime built on it, so words saved by
// one test are not seen by the next.
class ControlScheme : public ::testing::Test {
protected:
    // Must stay above the runtime, which is built from a reference to this store. Members are
    // built in order and destroyed in reverse, so the store also outlives the runtime.
    std::unique_ptr<engine::Store> store = engine::Store::in_memory();
    engine::Runtime runtime{*store};
};

struct Pairing {
    const char* word;
    std::int32_t mode;
};

constexpr Pairing kPairings[] = {
    {"SteeringWheel", ControlSettings::kSteeringWheel},
    {"Touch", ControlSettings::kDirectionButtons},
    {"Gyro", ControlSettings::kTilt},
};

TEST_F(ControlScheme, EachSavedWordNamesItsModeAndBack) {
    for (const Pairing& p : kPairings) {
        SCOPED_TRACE(p.word);
        // A fallback that is none of the three shows the word was recognised.
        EXPECT_EQ(game::controls::mode_of(p.word, -1), p.mode);
        EXPECT_EQ(std::string(game::controls::saved_value(p.mode)), p.word);
    }
}

TEST_F(ControlScheme, AWordThatNamesNoModeGivesTheReadersOwnChoice) {
    // "touch" and "STEERINGWHEEL" differ from saved words only in case, and "Gyro " only by a
    // trailing space, so matching has to be exact.
    for (const char* word : {"", "touch", "STEERINGWHEEL", "Joystick", "Gyro "}) {
        SCOPED_TRACE(word);
        // Two different fallbacks are tried for each word, because a fixed answer could pass one
        // of these checks but not both.
        EXPECT_EQ(game::controls::mode_of(word, ControlSettings::kSteeringWheel), ControlSettings::kSteeringWheel);
        EXPECT_EQ(game::controls::mode_of(word, ControlSettings::kDirectionButtons),
                  ControlSettings::kDirectionButtons);
    }
}

TEST_F(ControlScheme, AModeOutsideTheThreeIsSavedAsTheSteeringWheel) {
    EXPECT_STREQ(game::controls::saved_value(7), "SteeringWheel");
    EXPECT_STREQ(game::controls::saved_value(-1), "SteeringWheel");
}

TEST_F(ControlScheme, AFreshInstallReadsAsTheSteeringWheelAndReadingWritesNothing) {
    EXPECT_EQ(game::controls::saved(*store), "SteeringWheel");
    // Peeking tells an absent key from a default handed back by a read, so a reader that saved its
    // default would fail here.
    EXPECT_FALSE(store->peek(game::keys::games_control).has_value());
    store->set_string(game::keys::games_control, "Joystick");
    EXPECT_EQ(game::controls::saved(*store), "Joystick") << "read as it stands; each reader decides";
}

TEST_F(ControlScheme, ChoosingUsesTheModeAtOnceAndSavesItsWord) {
    for (const Pairing& p : kPairings) {
        SCOPED_TRACE(p.word);
        ControlSettings::of(runtime).mode = 9;
        game::controls::choose(runtime, p.mode);
        EXPECT_EQ(ControlSettings::of(runtime).mode, p.mode);
        EXPECT_EQ(store->get_string(game::keys::games_control), p.word);
    }
}

TEST_F(ControlScheme, UsingAModeSavesNothing) {
    // The saved word and the mode used below belong to different pairings. If use() saved its
    // mode, the key would read "Touch" afterwards.
    store->set_string(game::keys::games_control, "Gyro");
    game::controls::use(runtime, ControlSettings::kDirectionButtons);
    EXPECT_EQ(ControlSettings::of(runtime).mode, ControlSettings::kDirectionButtons);
    EXPECT_EQ(store->get_string(game::keys::games_control), "Gyro");
}

}  // namespace
