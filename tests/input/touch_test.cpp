// Touch phases across frames, and the mouse acting as a touch.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace {

using engine::Input;
using engine::TouchPhase;
using engine::Vec2;

constexpr int kMouse = Input::kMouseTouchId;

// One input event of any kind. A touch uses id, phase and at, a mouse move uses just at, and the
// button kinds use none of them; feed picks the fields by kind.
struct Feed {
    enum Kind { touch, mouse_move, mouse_down, mouse_up, right_down } kind;
    int id = 0;
    TouchPhase phase = TouchPhase::began;
    Vec2 at{0.0f};
};
Feed touch(int id, TouchPhase phase, Vec2 at) { return {Feed::touch, id, phase, at}; }
Feed mouse_move(Vec2 at) { return {Feed::mouse_move, 0, TouchPhase::moved, at}; }
// Presses or lifts the left button. The phase and position here are fillers that feed does not
// read for buttons, so a mouse touch begins where the last mouse_move put the pointer.
Feed mouse(bool down) { return {down ? Feed::mouse_down : Feed::mouse_up, 0, TouchPhase::began, {}}; }
Feed right_button() { return {Feed::right_down, 0, TouchPhase::began, {}}; }

// A touch as a frame should report it. The delta is the movement since the previous frame's
// position, not since the last event.
struct Seen {
    int id;
    TouchPhase phase;
    Vec2 position;
    Vec2 delta;
};

// Everything in feed arrives before one begin_frame; an empty feed is a frame in which nothing
// happened.
struct Step {
    std::vector<Feed> feed;
    std::vector<Seen> expect;  // this frame's touches, in order
};

struct Case {
    const char* name;
    std::vector<Step> steps;
};

constexpr auto B = TouchPhase::began;
constexpr auto M = TouchPhase::moved;
constexpr auto S = TouchPhase::stationary;
constexpr auto E = TouchPhase::ended;
constexpr auto C = TouchPhase::cancelled;

// Moves within one frame merge: from (15, 8), moves to (20, 8) and (25, 10) give one touch with
// delta (10, 2). A touch that begins and ends between two frames takes two frames to report, began
// first and ended in the next. Likewise, an id lifted and pressed again shows its end first and
// its new began a frame later, so one id does not appear twice in a frame. Moves in the frame a
// touch begins shift its position but leave the delta at zero.
const std::vector<Case> kCases = {
    {"press, hold, drag, lift",
     {{{touch(1, B, {10, 10})}, {{1, B, {10, 10}, {0, 0}}}},
      {{}, {{1, S, {10, 10}, {0, 0}}}},
      {{touch(1, M, {15, 8})}, {{1, M, {15, 8}, {5, -2}}}},
      {{touch(1, M, {20, 8}), touch(1, M, {25, 10})}, {{1, M, {25, 10}, {10, 2}}}},
      {{touch(1, E, {25, 10})}, {{1, E, {25, 10}, {0, 0}}}},
      {{}, {}}}},
    {"lifting away from the last position reports the movement",
     {{{touch(1, B, {0, 0})}, {{1, B, {0, 0}, {0, 0}}}}, {{touch(1, E, {4, 3})}, {{1, E, {4, 3}, {4, 3}}}}, {{}, {}}}},
    {"a tap between two frames is seen as began, then ended",
     {{{touch(1, B, {5, 5}), touch(1, E, {5, 5})}, {{1, B, {5, 5}, {0, 0}}}},
      {{}, {{1, E, {5, 5}, {0, 0}}}},
      {{}, {}}}},
    {"a finger moved back to where it was is stationary",
     {{{touch(1, B, {10, 10})}, {{1, B, {10, 10}, {0, 0}}}},
      {{touch(1, M, {20, 20}), touch(1, M, {10, 10})}, {{1, S, {10, 10}, {0, 0}}}}}},
    {"moves in the frame a touch begins keep it began, from its last position",
     {{{touch(1, B, {0, 0}), touch(1, M, {6, 0})}, {{1, B, {6, 0}, {0, 0}}}},
      {{touch(1, M, {9, 0})}, {{1, M, {9, 0}, {3, 0}}}}}},
    {"a cancelled touch is reported once",
     {{{touch(2, B, {1, 1})}, {{2, B, {1, 1}, {0, 0}}}}, {{touch(2, C, {1, 1})}, {{2, C, {1, 1}, {0, 0}}}}, {{}, {}}}},
    {"two fingers keep the order in which they began",
     {{{touch(7, B, {1, 1}), touch(3, B, {2, 2})}, {{7, B, {1, 1}, {0, 0}}, {3, B, {2, 2}, {0, 0}}}},
      {{touch(7, E, {1, 1}), touch(3, M, {4, 2})}, {{7, E, {1, 1}, {0, 0}}, {3, M, {4, 2}, {2, 0}}}},
      {{}, {{3, S, {4, 2}, {0, 0}}}}}},
    {"an id lifted and pressed again between frames is two touches",
     {{{touch(1, B, {0, 0})}, {{1, B, {0, 0}, {0, 0}}}},
      {{touch(1, E, {0, 0}), touch(1, B, {50, 50})}, {{1, E, {0, 0}, {0, 0}}}},
      {{}, {{1, B, {50, 50}, {0, 0}}}},
      {{}, {{1, S, {50, 50}, {0, 0}}}}}},
    {"moves and lifts of unknown touches are ignored", {{{touch(9, M, {1, 1}), touch(9, E, {1, 1})}, {}}}},
    {"a second press of a finger that is down is a move",
     {{{touch(1, B, {0, 0})}, {{1, B, {0, 0}, {0, 0}}}}, {{touch(1, B, {2, 0})}, {{1, M, {2, 0}, {2, 0}}}}}},
    {"the mouse is a touch while its left button is down",
     {{{mouse_move({30, 40})}, {}},
      {{mouse(true)}, {{kMouse, B, {30, 40}, {0, 0}}}},
      {{mouse_move({35, 40})}, {{kMouse, M, {35, 40}, {5, 0}}}},
      {{}, {{kMouse, S, {35, 40}, {0, 0}}}},
      {{mouse(false)}, {{kMouse, E, {35, 40}, {0, 0}}}},
      {{mouse_move({50, 50})}, {}}}},
    {"the right button is not a touch", {{{mouse_move({30, 40}), right_button()}, {}}}},
    {"the mouse is no touch while a finger is down",
     {{{touch(1, B, {0, 0}), mouse(true)}, {{1, B, {0, 0}, {0, 0}}}},
      {{mouse_move({9, 9}), mouse(false)}, {{1, S, {0, 0}, {0, 0}}}}}},
    {"non-finite positions and the mouse's id are refused for touches",
     {{{touch(1, B, {NAN, 0}), touch(kMouse, B, {0, 0}), touch(2, B, {INFINITY, 1})}, {}}}},
};

class TouchPhases : public ::testing::TestWithParam<Case> {
protected:
    // A fresh input for each case.
    Input input;
};

// Passes an event to the matching Input call; button 0 is the left one, which acts as a touch, and
// button 1 the right one, which does not.
void feed(Input& in, const Feed& f) {
    switch (f.kind) {
        case Feed::touch: in.feed_touch(f.id, f.phase, f.at); break;
        case Feed::mouse_move: in.feed_mouse_move(f.at); break;
        case Feed::mouse_down: in.feed_mouse_button(0, true); break;
        case Feed::mouse_up: in.feed_mouse_button(0, false); break;
        case Feed::right_down: in.feed_mouse_button(1, true); break;
    }
}

// Turns a touch into text, so a failed comparison prints readable phases and positions instead of
// raw bytes.
std::string describe(const engine::Touch& t) {
    return std::to_string(t.id) + " " + engine::touch_phase_name(t.phase) + " at (" + std::to_string(t.position.x) +
           "," + std::to_string(t.position.y) + ") moved (" + std::to_string(t.delta.x) + "," +
           std::to_string(t.delta.y) + ")";
}
// Must build exactly the same format as the overload for engine::Touch, as the test compares the
// two strings.
std::string describe(const Seen& s) {
    return std::to_string(s.id) + " " + engine::touch_phase_name(s.phase) + " at (" + std::to_string(s.position.x) +
           "," + std::to_string(s.position.y) + ") moved (" + std::to_string(s.delta.x) + "," +
           std::to_string(s.delta.y) + ")";
}

// Plays a case frame by frame on a fresh Input: feed the events, begin the frame, then compare
// what it reports.
TEST_P(TouchPhases, FramesReportTheExpectedTouches) {
    Input& in = input;
    const Case& c = GetParam();
    for (std::size_t frame = 0; frame < c.steps.size(); ++frame) {
        for (const Feed& f : c.steps[frame].feed) feed(in, f);
        in.begin_frame();
        // Both lists are compared whole and in order, so a missing, extra or swapped touch fails
        // as well as a wrong value.
        std::vector<std::string> seen, wanted;
        for (const auto& t : in.touches()) seen.push_back(describe(t));
        for (const auto& s : c.steps[frame].expect) wanted.push_back(describe(s));
        EXPECT_EQ(seen, wanted) << "frame " << frame;
        // A wrong count ends the case, since the frames after it build on this one's state.
        ASSERT_EQ(in.touch_count(), c.steps[frame].expect.size());
        for (std::size_t i = 0; i < in.touch_count(); ++i) {
            // Comparing addresses shows that the lookup by id returns the very element in the
            // list, not a copy, and that no earlier touch shares its id.
            EXPECT_EQ(in.find_touch(in.touch(i).id), &in.touch(i));
            EXPECT_EQ(in.touch(i).from_mouse, in.touch(i).id == kMouse);
        }
    }
}

// Gtest test names may not hold spaces or punctuation, so those characters become underscores:
// "press, hold, drag, lift" turns into press__hold__drag__lift. Names that differ in punctuation
// alone would collide.
INSTANTIATE_TEST_SUITE_P(Input, TouchPhases, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name;
    // The cast matters because std::isalnum is undefined for a negative char.
    for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
});

TEST(TouchFocus, LosingFocusCancelsEveryTouchAtItsLastPosition) {
    Input in;
    in.feed_touch(1, TouchPhase::began, {10, 20});
    // Moving the mouse without pressing it makes no touch, so the finger remains the sole one
    // counted below.
    in.feed_mouse_move({5, 5});
    in.begin_frame();
    in.feed_touch(1, TouchPhase::moved, {12, 20});
    // Comes after a move in the same frame: the cancel takes over the phase but must keep the
    // moved position (12, 20), not fall back to (10, 20).
    in.feed_focus_lost();
    in.begin_frame();
    ASSERT_EQ(in.touch_count(), 1u);
    EXPECT_EQ(in.touch(0).phase, TouchPhase::cancelled);
    EXPECT_EQ(in.touch(0).position, Vec2(12, 20));
    // A cancelled touch is reported for one frame and is gone in the next.
    in.begin_frame();
    EXPECT_EQ(in.touch_count(), 0u);
    // The mouse is free to touch again afterwards.
    in.feed_mouse_button(0, true);
    in.begin_frame();
    ASSERT_EQ(in.touch_count(), 1u);
    EXPECT_EQ(in.touch(0).id, kMouse);
    in.reset();
}

}  // namespace
