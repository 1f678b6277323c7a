#include <cstdint>
#include <string>
#include <vector>

#include "game/traffic/TrafficLightsControl.h"
#include "game/traffic/TrafficLightsControl1.h"
#include "tests/town_life/TownLifeFixture.h"

namespace {

using namespace townlife;

// Frames of a quarter second: every countdown value is exact, so the
// frames that land on 15, 10, 6.5 and 0 are hit exactly.
constexpr double kQuarter = 0.25;

class LightsTest : public TownLifeTest {
protected:
    struct Head {
        Object *red = nullptr, *green = nullptr, *yellow = nullptr;
        // "G", "Y", "R", or several letters when more than one lamp is on.
        std::string shown() const {
            std::string s;
            if (green->active_self()) s += "G";
            if (yellow->active_self()) s += "Y";
            if (red->active_self()) s += "R";
            return s;
        }
    };

    template <class T>
    static T* head(engine::Scene& s, const std::string& name, Head& lamps) {
        Object* o = s.create_object(name);
        lamps.red = s.create_object("Red", o);
        lamps.green = s.create_object("Green", o);
        lamps.yellow = s.create_object("Yellow", o);
        // All off, as a scene would set them, so the first frame shows its window.
        for (Object* lamp : {lamps.red, lamps.green, lamps.yellow}) lamp->set_active(false);
        auto* c = o->add<T>();
        c->red = lamps.red->ref();
        c->green = lamps.green->ref();
        c->yellow = lamps.yellow->ref();
        return c;
    }

    void build_pair(float countdown = 15.0f) {
        start([&](engine::Scene& s) {
            road = head<game::TrafficLightsControl>(s, "Road", road_lamps);
            crossing = head<game::TrafficLightsControl1>(s, "Crossing", crossing_lamps);
            road->timer = countdown;
            crossing->timer1 = countdown;
        });
    }

    game::TrafficLightsControl* road = nullptr;
    game::TrafficLightsControl1* crossing = nullptr;
    Head road_lamps, crossing_lamps;
};

// What each head shows after the frame that leaves this countdown, by the
// table of windows; "-" where the frame lands on a bound and nothing changes.
std::string expected(float c, bool crossing) {
    if (c > 10.0f && c < 15.0f) return crossing ? "R" : "G";
    if (c > 6.5f && c < 10.0f) return "Y";
    if (c > 0.0f && c < 6.5f) return crossing ? "G" : "R";
    return "-";
}

TEST_F(LightsTest, APairRunsItsFifteenSecondCycleInOppositeOrderWithYellowTogether) {
    build_pair();
    std::string road_before = "", crossing_before = "";
    float c = 15.0f;
    // Two full cycles and a little: 125 quarter-second frames.
    for (int frame = 1; frame <= 125; ++frame) {
        frames(1, kQuarter);
        c -= 0.25f;
        std::string want_road = expected(c, false), want_crossing = expected(c, true);
        if (want_road == "-") want_road = road_before;
        if (want_crossing == "-") want_crossing = crossing_before;
        ASSERT_EQ(road_lamps.shown(), want_road) << "frame " << frame << " countdown " << c;
        ASSERT_EQ(crossing_lamps.shown(), want_crossing) << "frame " << frame << " countdown " << c;
        EXPECT_EQ(road->redLight, want_road == "R") << "frame " << frame;
        EXPECT_EQ(crossing->redLight, want_crossing == "R") << "frame " << frame;
        road_before = want_road;
        crossing_before = want_crossing;
        if (c <= 0.0f) c = 15.0f;
        ASSERT_FLOAT_EQ(road->timer, c) << "frame " << frame;
        ASSERT_FLOAT_EQ(crossing->timer1, c) << "frame " << frame;
    }
}

TEST_F(LightsTest, WindowLengthsAreFiveGreenThreeAndAHalfYellowSixAndAHalfRed) {
    build_pair();
    std::vector<std::string> road_seq, crossing_seq;
    for (int frame = 0; frame < 60; ++frame) {  // exactly one cycle
        frames(1, kQuarter);
        road_seq.push_back(road_lamps.shown());
        crossing_seq.push_back(crossing_lamps.shown());
    }
    auto seconds_of = [](const std::vector<std::string>& seq, const std::string& lamp) {
        int n = 0;
        for (const auto& s : seq) n += s == lamp ? 1 : 0;
        return n * 0.25;
    };
    EXPECT_DOUBLE_EQ(seconds_of(road_seq, "G"), 5.0);
    EXPECT_DOUBLE_EQ(seconds_of(road_seq, "Y"), 3.5);
    EXPECT_DOUBLE_EQ(seconds_of(road_seq, "R"), 6.5);
    EXPECT_DOUBLE_EQ(seconds_of(crossing_seq, "R"), 5.0);
    EXPECT_DOUBLE_EQ(seconds_of(crossing_seq, "Y"), 3.5);
    EXPECT_DOUBLE_EQ(seconds_of(crossing_seq, "G"), 6.5);
}

TEST_F(LightsTest, TheFramePassingZeroChangesNoLampAndRestartsAtFifteen) {
    build_pair(0.3f);
    frames(1, kQuarter);  // 0.05: red for the road head
    ASSERT_EQ(road_lamps.shown(), "R");
    ASSERT_EQ(crossing_lamps.shown(), "G");
    frames(1, kQuarter);  // -0.2: no window, and not 15 minus the overshoot
    EXPECT_EQ(road_lamps.shown(), "R");
    EXPECT_EQ(crossing_lamps.shown(), "G");
    EXPECT_FLOAT_EQ(road->timer, 15.0f);
    EXPECT_FLOAT_EQ(crossing->timer1, 15.0f);
    frames(1, kQuarter);
    EXPECT_EQ(road_lamps.shown(), "G");
    EXPECT_EQ(crossing_lamps.shown(), "R");
}

TEST_F(LightsTest, CountdownsOutsideTheCycleChangeNothingUntilTheyEnterIt) {
    struct Case {
        float start;
        int quiet_frames;  // frames that change no lamp
        float after_first;
    };
    const Case cases[] = {
        {20.0f, 20, 19.75f},  // above 15: counts down with the lamps untouched
        {0.0f, 1, 15.0f},     // at 0: reset to 15 on the first frame
        {-3.0f, 1, 15.0f},    // below 0 alike
    };
    for (const Case& c : cases) {
        build_pair(c.start);
        frames(1, kQuarter);
        EXPECT_FLOAT_EQ(road->timer, c.after_first) << "start " << c.start;
        if (c.quiet_frames > 1) frames(c.quiet_frames - 1, kQuarter);
        EXPECT_EQ(road_lamps.shown(), "") << "start " << c.start;
        EXPECT_EQ(crossing_lamps.shown(), "") << "start " << c.start;
        frames(1, kQuarter);
        EXPECT_EQ(road_lamps.shown(), "G") << "start " << c.start;
        EXPECT_EQ(crossing_lamps.shown(), "R") << "start " << c.start;
    }
}

TEST_F(LightsTest, PausedLampsHoldAndTheWindowGoesOnWhereItStopped) {
    build_pair();
    frames(22, kQuarter);  // 9.5: yellow, 3 s of it left
    ASSERT_EQ(road_lamps.shown(), "Y");
    runtime->set_time_scale(0.0f);
    frames(200, kQuarter);
    EXPECT_EQ(road_lamps.shown(), "Y");
    EXPECT_FLOAT_EQ(road->timer, 9.5f);
    runtime->set_time_scale(1.0f);
    frames(11, kQuarter);  // 6.75
    EXPECT_EQ(road_lamps.shown(), "Y");
    frames(2, kQuarter);  // 6.5 changes nothing, 6.25 is red
    EXPECT_EQ(road_lamps.shown(), "R");
    EXPECT_EQ(crossing_lamps.shown(), "G");
}

// A head sets its lamps every frame of a window, so a lamp that other code
// switched (or a lamp reference pointed elsewhere) is back as the window
// has it the next frame, in every window and at its edges; a head that
// names one object as two lamps keeps switching it each frame as before.
TEST_F(LightsTest, LampsSwitchedByOtherCodeAreSetBackTheNextFrameOfTheWindow) {
    build_pair();
    Object* spare = nullptr;
    // Frames at which other code meddles: inside each window and right after
    // each edge (14.75 green, 9.75 yellow, 6.25 red, then the next cycle).
    for (int frame = 1; frame <= 62; ++frame) {
        const bool meddle = frame == 1 || frame == 8 || frame == 21 || frame == 25 || frame == 35 || frame == 59 ||
                            frame == 61;
        if (meddle) {
            // Every lamp of the road head flipped; one crossing lamp too.
            for (Object* lamp : {road_lamps.red, road_lamps.green, road_lamps.yellow})
                lamp->set_active(!lamp->active_self());
            crossing_lamps.yellow->set_active(!crossing_lamps.yellow->active_self());
        }
        const float before = road->timer;
        frames(1, kQuarter);
        const float c = before - 0.25f;
        const std::string want = expected(c, false);
        if (want != "-") {
            ASSERT_EQ(road_lamps.shown(), want) << "frame " << frame << " countdown " << c;
            ASSERT_EQ(crossing_lamps.shown(), expected(c, true)) << "frame " << frame;
        }
    }
    // The road head's green lamp swapped for another object in mid-window.
    ASSERT_EQ(road_lamps.shown(), "G");
    spare = runtime->scene()->create_object("Spare");
    spare->set_active(false);
    road->green = spare->ref();
    frames(1, kQuarter);
    EXPECT_TRUE(spare->active_self()) << "the new green lamp is lit";
}

TEST_F(LightsTest, ALampNamedTwiceIsSwitchedEveryFrameAsBefore) {
    build_pair();
    road->yellow = road->green;  // green and yellow one object
    frames(1, kQuarter);         // green window: on, then off as the yellow
    for (int frame = 0; frame < 4; ++frame) {
        const std::uint64_t changes = Object::active_self_changes();
        frames(1, kQuarter);
        EXPECT_EQ(Object::active_self_changes() - changes, 2u) << "on and off again, frame " << frame;
        EXPECT_FALSE(road_lamps.green->active_self());
    }
    // Given its own yellow lamp again it lights green once, and from then on
    // neither head changes a lamp while its window lasts.
    const std::uint64_t changes = Object::active_self_changes();
    road->yellow = road_lamps.yellow->ref();
    frames(2, kQuarter);
    EXPECT_EQ(Object::active_self_changes() - changes, 1u) << "only the road head's green lamp goes back on";
    EXPECT_EQ(road_lamps.shown(), "G");
}

TEST_F(LightsTest, InstanceIsTheHeadThatStartedLastAndForgetsAHeadThatIsGone) {
    Head first, second, other;
    game::TrafficLightsControl *a = nullptr, *b = nullptr;
    start([&](engine::Scene& s) {
        a = head<game::TrafficLightsControl>(s, "A", first);
        b = head<game::TrafficLightsControl>(s, "B", second);
        head<game::TrafficLightsControl1>(s, "C", other);
        a->redLight = true;
    });
    frames(1);
    EXPECT_EQ(game::TrafficLightsControl::instance, b);
    EXPECT_NE(game::TrafficLightsControl1::instance, nullptr);
    EXPECT_FALSE(a->redLight) << "set false when it starts";
    runtime->destroy(&b->object());
    frames(1);
    EXPECT_EQ(game::TrafficLightsControl::instance, nullptr);
}

}  // namespace
