// A traffic car's wheel turns are counted and given to the wheels when
// something reads them: a read must give, bit for bit, what turning them
// every frame gives. Two identical cars, one made to turn every frame (an
// object put under one of its wheels ends the counting).
#include <gtest/gtest.h>

#include <cstring>

#include "game/scenery/TrafictyreRotate.h"
#include "tests/town_life/TownLifeFixture.h"

namespace {

using namespace townlife;

// Compares bytes, not values: 0.0 and -0.0 count as different here, though == would call them
// equal.
bool same_bits(const engine::Quat& a, const engine::Quat& b) { return std::memcmp(&a, &b, sizeof(a)) == 0; }

// Holds the pair of cars under test; every change a test makes to one must be made to the other in
// the same frame, or the comparison means nothing.
class TyreTurnsLateTest : public TownLifeTest {
protected:
    void SetUp() override {
        TownLifeTest::SetUp();
        start([&](engine::Scene& s) {
            late = car(s, "Late");
            eager = car(s, "Eager");
        });
        frames(1);
        // Added after the first frame, so both cars begin alike and only then does the eager one
        // stop counting.
        runtime->scene()->create_object("Hubcap", eager->object().find_child("RR"));
    }
    // The wheels cover different cases: Rim shows whether a child follows its wheel's turns, FR
    // starts from a rotation of its own, and RL and Spare are given to no field and must stay
    // still.
    static game::TrafictyreRotate* car(engine::Scene& s, const char* name) {
        Object* c = s.create_object(name);
        for (const char* wheel : {"FL", "FR", "RR", "RL", "Spare"}) s.create_object(wheel, c);
        s.create_object("Rim", c->find_child("FL"));
        c->find_child("FR")->set_local_rotation(engine::rotation_from_euler({0, 15, 0}));
        auto* tyres = c->add<game::TrafictyreRotate>();
        tyres->Wfl2 = c->find_child("FL")->ref();
        tyres->Wfr2 = c->find_child("FR")->ref();
        tyres->Wrr2 = c->find_child("RR")->ref();
        tyres->Wrl2 = c->find_child("FL")->ref();  // named twice: turns twice
        return tyres;
    }
    void expect_same(const char* when) {
        for (const char* path : {"FL", "FR", "RR", "RL", "Spare", "FL/Rim"}) {
            const Object* a = late->object().find_child(path);
            const Object* b = eager->object().find_child(path);
            // A wheel missing from both cars is fine, as after a removal; missing from one alone
            // is a failure.
            EXPECT_EQ(a == nullptr, b == nullptr) << when << ": " << path;
            if (!a || !b) continue;
            EXPECT_TRUE(same_bits(a->local_rotation(), b->local_rotation())) << when << ": " << path;
            EXPECT_TRUE(same_bits(a->rotation(), b->rotation())) << when << ": " << path;
            // Equal versions mean that the late car also reports as many changes as the eager one,
            // so anything that watches the version notices the same.
            EXPECT_EQ(a->transform_version(), b->transform_version()) << when << ": " << path;
        }
    }
    game::TrafictyreRotate* late = nullptr;
    game::TrafictyreRotate* eager = nullptr;
};

TEST_F(TyreTurnsLateTest, ThousandsOfCountedTurnsReadAsTurnsMadeEveryFrame) {
    // Checks the premise first: if both cars counted, or neither did, every comparison below would
    // pass without testing anything.
    ASSERT_TRUE(late->defers_turns());
    ASSERT_FALSE(eager->defers_turns());
    frames(3);
    expect_same("after 3 frames");
    frames(1000);
    expect_same("after a thousand unread frames");
    runtime->set_time_scale(0.0f);
    // The turn goes by frames and not by elapsed time, so a time scale of zero must not hold it
    // back.
    frames(25);
    expect_same("paused: a degree a frame all the same");
    runtime->set_time_scale(1.0f);
    // Another writer between frames: its turn lands after the frames before it.
    for (auto* t : {late, eager}) t->object().find_child("RR")->turn_local(engine::rotation_from_euler({0, 0, 3}));
    frames(7);
    expect_same("after a turn by someone else");
    // Replaces the rotation outright: turns counted before it must not be added on top, and only
    // the two frames that follow may show.
    for (auto* t : {late, eager}) t->object().find_child("FR")->set_local_rotation(engine::identity_rotation());
    frames(2);
    expect_same("after a rotation set by someone else");
    // Neither reads nor writes from outside end the counting.
    EXPECT_TRUE(late->defers_turns());
}

TEST_F(TyreTurnsLateTest, AWheelNamedAnewTakesTheTurnsFromThatFrameOn) {
    frames(40);
    // Until now FL was named twice and turned twice a frame. From here it turns once and RL
    // starts: over these frames FL gets 40 double turns and then 30 single ones, RL only the 30.
    for (auto* t : {late, eager}) t->Wrl2 = t->object().find_child("RL")->ref();
    frames(30);
    expect_same("after the fourth wheel was named");
    EXPECT_FALSE(late->defers_turns()) << "a changed wheel ends the counting";
}

TEST_F(TyreTurnsLateTest, ARemovedWheelOrCarBreaksNothing) {
    frames(10);
    for (auto* t : {late, eager}) runtime->destroy(t->object().find_child("RR"));
    frames(10);
    expect_same("after a wheel went");
    Object* fl = late->object().find_child("FL");
    // Taken out of the car first, so that the wheel outlives the component that was counting its
    // turns.
    fl->set_parent(nullptr);
    runtime->destroy(&late->object());
    frames(2);
    EXPECT_EQ(fl->deferred_pose(), nullptr) << "the wheel must not keep the gone turner's address";
    // Writing to the wheel must work on its own now, with no turner left to ask for pending turns.
    fl->turn_local(engine::rotation_from_euler({1, 0, 0}));
    EXPECT_TRUE(std::isfinite(fl->local_rotation().w));
}

}  // namespace
