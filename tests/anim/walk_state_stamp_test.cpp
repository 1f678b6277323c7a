// A walker tells whether its animator plays the walking state from the
// names' write stamps, comparing the names only after a write. Every way a
// name can be written (play, restart, plain assignment, a scenario's set
// through reflection, on either side) and a new animator to follow must
// show in the very next frame, as the plain compare every frame did.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/AnimComponents.h"
#include "engine/anim/Animator.h"
#include "engine/anim/WalkPose.h"
#include "engine/core/TypeInfo.h"
#include "tests/core/CoreFixture.h"

using engine::Animator;
using engine::Object;
using engine::WalkPose;

namespace {

constexpr double kFrame = 1.0 / 60.0;

void set_field(engine::Component& c, const char* field, const std::string& value) {
    std::string error;
    ASSERT_TRUE(c.type()->field(field)->set(c, engine::Value(value), error)) << field << ": " << error;
}

class WalkStateStampTest : public coretest::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        engine::register_anim_components(engine::Registry::of(*runtime));
        start([this](engine::Scene& s) {
            Object* root = s.create_object("Walker");
            own = root->add<Animator>();
            own->states = {"idle", "walking", "running"};
            pose = root->add<WalkPose>();
            pose->left_leg = s.create_object("LegL", root)->ref();
            pose->right_leg = s.create_object("LegR", root)->ref();
            // No blend and no pause: the swing is on exactly in the frames the state matches.
            pose->blend_seconds = 0.0f;
            pose->pause_when_still = false;
            other = s.create_object("Other")->add<Animator>();
        });
        frames(1, kFrame);
    }
    const Animator* followed() const { return pose->animator.object() ? pose->animator.get() : own; }

    Animator* own = nullptr;
    Animator* other = nullptr;
    WalkPose* pose = nullptr;
};

TEST_F(WalkStateStampTest, EveryWriteOfEitherNameShowsInTheNextFrame) {
    struct Step {
        const char* what;
        std::function<void()> write;
    };
    const std::vector<Step> steps = {
        {"play walking", [&] { own->play("walking"); }},
        {"play idle", [&] { own->play("idle"); }},
        {"assigned walking", [&] { own->state = "walking"; }},
        {"the same name assigned again", [&] { own->state = std::string("walking"); }},
        {"set idle through reflection", [&] { set_field(*own, "state", "idle"); }},
        {"set walking through reflection", [&] { set_field(*own, "state", "walking"); }},
        {"walking state set to running through reflection", [&] { set_field(*pose, "walking_state", "running"); }},
        {"restart running", [&] { own->restart("running"); }},
        {"walking state assigned back", [&] { pose->walking_state = "walking"; }},
        {"another animator followed, idle", [&] { pose->animator = engine::CompRef<Animator>(other); }},
        {"the other one walks", [&] { other->restart("walking"); }},
        {"own one's name changed, not followed", [&] { own->play("idle"); }},
        {"own one followed again", [&] { pose->animator = engine::CompRef<Animator>(); }},
        {"own one copied over from the other", [&] { own->state = other->state; }},
        {"nothing written", [] {}},
    };
    for (const Step& step : steps) {
        step.write();
        for (int i = 0; i < 3; ++i) {
            pose->object().translate({0, 0, 0.02f});
            frames(1, kFrame);
            const bool expected = followed()->state == pose->walking_state;
            EXPECT_EQ(pose->leg_degrees.value() != 0.0f, expected)
                << step.what << ", frame " << i << ": state '" << followed()->state << "', walking state '"
                << pose->walking_state << "'";
        }
    }
}

TEST(StampedName, EveryWriteTakesAStampNoOtherNameHas) {
    engine::StampedName a = "walking";
    engine::StampedName b = a;  // a copy is a write of its own
    EXPECT_EQ(a, b);
    EXPECT_NE(a.stamp(), b.stamp());
    const auto before = a.stamp();
    a = "walking";  // the same name again still counts as a write
    EXPECT_NE(a.stamp(), before);
    EXPECT_NE(a.stamp(), b.stamp());
    EXPECT_NE(a.stamp(), 0u);
    b = a;
    EXPECT_EQ(b.value(), "walking");
    EXPECT_NE(a.stamp(), b.stamp());
}

}  // namespace
