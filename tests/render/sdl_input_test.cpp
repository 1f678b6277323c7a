/*
 * Feeds hand-made SDL events to SdlInput and checks what Input then reports for keys, touches, the
 * mouse and controller axes. An event goes through handle() together with the window size in
 * points and in pixels, begin_frame() turns what has arrived into the state of a frame, and the
 * queries read that state. Held keys and live touches carry over between frames within a test, so
 * the order of feeds and begin_frame() calls is part of what is tested.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/render/SdlInput.h"

namespace {

using namespace engine;

// SDL events made by hand, fed without a window: what the game reads.
class SdlInputFeed : public ::testing::Test {
protected:
    void feed(const SDL_Event& e) { sdl.handle(e, points, pixels); }
    void key(SDL_Scancode code, bool down, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = code;
        e.key.repeat = repeat ? 1 : 0;
        feed(e);
    }
    // SDL gives finger positions as fractions of the window, so x and y run from 0 to 1 here,
    // unlike the mouse's window units.
    void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        feed(e);
    }
    void mouse_button(bool down, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = which;
        e.button.x = x;
        e.button.y = y;
        feed(e);
    }

    Input input;
    // Built from `input`, so it stays declared below it: members are constructed in the order of
    // declaration and destroyed in reverse.
    SdlInput sdl{input};
    // A screen with twice as many pixels as window units.
    Vec2 points{640.0f, 360.0f};
    Vec2 pixels{1280.0f, 720.0f};
};

TEST_F(SdlInputFeed, KeysArriveByLowerCaseNameAndTheBackButtonIsEscape) {
    const struct {
        SDL_Scancode code;
        const char* name;
    } cases[] = {{SDL_SCANCODE_ESCAPE, "escape"},     {SDL_SCANCODE_AC_BACK, "escape"}, {SDL_SCANCODE_W, "w"},
                 {SDL_SCANCODE_LSHIFT, "left_shift"}, {SDL_SCANCODE_UP, "up"},          {SDL_SCANCODE_SPACE, "space"}};
    for (const auto& c : cases) {
        EXPECT_EQ(SdlInput::key_name(c.code), c.name);
        key(c.code, true);
        input.begin_frame();
        EXPECT_TRUE(input.key_pressed(c.name)) << c.name;
        // Two cases share the name "escape", so the key must go up again before the next case, or
        // its press would not start from a released key.
        key(c.code, false);
        input.begin_frame();
        EXPECT_TRUE(input.key_released(c.name)) << c.name;
    }
}

TEST_F(SdlInputFeed, HeldKeysRepeatingDoNotPressAgain) {
    key(SDL_SCANCODE_SPACE, true);
    // Takes the first press into a frame of its own, so the next frame can tell a held key from a
    // newly pressed one.
    input.begin_frame();
    key(SDL_SCANCODE_SPACE, false, true);  // a repeat is never an up, but must be ignored whatever it says
    key(SDL_SCANCODE_SPACE, true, true);
    input.begin_frame();
    // Still held shows that the repeat marked as an up was dropped; not pressed shows that the
    // repeated down made no new press.
    EXPECT_TRUE(input.key_held("space"));
    EXPECT_FALSE(input.key_pressed("space"));
}

TEST_F(SdlInputFeed, TouchesAndTheMouseLandInFramebufferPixels) {
    // The raw finger ids are large and out of order on purpose: the game's ids follow arrival, so
    // 9001 becomes 0 and 77 becomes 1.
    finger(SDL_FINGERDOWN, 9001, 0.25f, 0.5f);
    finger(SDL_FINGERDOWN, 77, 0.75f, 0.5f);
    input.begin_frame();
    ASSERT_EQ(input.touch_count(), 2u);
    // 0.25 of 1280 pixels is 320, and 0.5 of 720 is 360.
    EXPECT_EQ(input.touch(0).position, Vec2(320.0f, 360.0f));
    EXPECT_EQ(input.touch(0).id, 0) << "small ids, never the mouse's";
    EXPECT_EQ(input.touch(1).id, 1);
    finger(SDL_FINGERUP, 9001, 0.25f, 0.5f);
    finger(SDL_FINGERMOTION, 12345, 0.1f, 0.1f);  // a finger never seen going down is ignored
    input.begin_frame();
    // A lifted touch stays in the list for one frame with the phase `ended`; the next
    // begin_frame() drops it and frees its id.
    EXPECT_EQ(input.touch(0).phase, TouchPhase::ended);
    input.begin_frame();
    // Finger 77 alone is left: 9001 has ended and the stray motion of 12345 added nothing.
    ASSERT_EQ(input.touch_count(), 1u);
    finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f);
    input.begin_frame();
    EXPECT_NE(input.find_touch(0), nullptr) << "the freed id is given again";

    // A fresh pair without fingers, so the mouse state read below can come from these two events
    // alone.
    Input mouse_only;
    SdlInput mouse_feed(mouse_only);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 100;
    e.button.y = 50;
    mouse_feed.handle(e, points, pixels);
    e.button.which = SDL_TOUCH_MOUSEID;  // made up by SDL from a touch: already fed as a touch
    e.button.x = 300;
    // The event is reused with only `which` and x changed. If it were taken, the position would
    // read 600 instead of 100 * 2 = 200.
    mouse_feed.handle(e, points, pixels);
    mouse_only.begin_frame();
    EXPECT_EQ(mouse_only.mouse_position(), Vec2(200.0f, 100.0f));
    EXPECT_TRUE(mouse_only.mouse_held(0));
}

TEST_F(SdlInputFeed, SticksHaveUpAndRightPositiveAndADeadZone) {
    const struct {
        Uint8 axis;
        Sint16 raw;
        const char* name;
        // SDL counts a stick's y as positive downwards, so the raw -32768 of a stick pushed up
        // must read +1. A raw 2000 is about 0.06 of full travel and falls in the dead zone.
        float value;
    } cases[] = {
        {SDL_CONTROLLER_AXIS_LEFTX, 32767, "left_x", 1.0f},
        {SDL_CONTROLLER_AXIS_LEFTX, -32768, "left_x", -1.0f},
        {SDL_CONTROLLER_AXIS_LEFTY, -32768, "left_y", 1.0f},
        {SDL_CONTROLLER_AXIS_LEFTY, 2000, "left_y", 0.0f},
        {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767, "trigger_right", 1.0f},
        {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0, "trigger_right", 0.0f},
    };
    for (const auto& c : cases) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = c.axis;
        e.caxis.value = c.raw;
        feed(e);
        input.begin_frame();
        // The tolerance covers the uneven Sint16 range: 32767 / 32768 is 0.99997, which still
        // passes as 1.
        EXPECT_NEAR(input.gamepad_axis(c.name), c.value, 1e-4f) << c.name << " " << c.raw;
    }
}

TEST_F(SdlInputFeed, LosingFocusLiftsKeysAndCancelsTouches) {
    key(SDL_SCANCODE_W, true);
    finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
    input.begin_frame();
    // No key-up or finger-up is fed, so the focus event alone has to release both.
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    feed(e);
    input.begin_frame();
    EXPECT_FALSE(input.key_held("w"));
    // Like an ended touch, a cancelled one is still listed for this frame, so the game can see how
    // it finished.
    ASSERT_EQ(input.touch_count(), 1u);
    EXPECT_EQ(input.touch(0).phase, TouchPhase::cancelled);
}

}  // namespace
