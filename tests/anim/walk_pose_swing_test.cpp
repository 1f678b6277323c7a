// A walker notes what its swing is made of every frame and works the swing
// out when it is read. A read in the next frame, after the animator, the
// stride or the swing fields have changed, must still give the last
// frame's swing, bit for bit what working it out in that frame gave.
#include <gtest/gtest.h>

#include <cstring>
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

bool same_bits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

float leg_read_as_field(WalkPose& pose) {
    const engine::FieldInfo* field = pose.type()->field("leg_degrees");
    const engine::Value value = field->get(pose);
    EXPECT_TRUE(value.is<float>());
    return value.is<float>() ? *value.as<float>() : 0.0f;
}

// Reads the late walker's swing in the frame walk, after changing every
// input of both walkers' swings: what it reads must be the last frame's.
class Prober : public engine::Component {
public:
    WalkPose* late = nullptr;
    std::vector<Animator*> animators;
    std::vector<WalkPose*> poses;
    std::vector<float> read;

    void on_frame() override {
        const auto frame = runtime().clock().frame;
        for (Animator* a : animators) {
            if (frame % 7 == 0) a->restart("walking");
            if (frame % 11 == 0) a->speed = a->speed == 1.0f ? 1.5f : 1.0f;
        }
        for (WalkPose* p : poses) {
            p->leg_swing_degrees += 1.0f;
            p->stride_seconds = frame % 2 ? 0.9f : 0.8f;
        }
        read.push_back(leg_read_as_field(*late));
    }
};

class WalkPoseSwingTest : public coretest::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        engine::register_anim_components(engine::Registry::of(*runtime));
        start([this](engine::Scene& s) {
            late = walker(s, "Late");
            eager = walker(s, "Eager");
            prober = s.create_object("Prober")->add<Prober>();
        });
        prober->late = late;
        for (WalkPose* p : {late, eager}) {
            prober->poses.push_back(p);
            prober->animators.push_back(p->object().get<Animator>());
            p->object().get<Animator>()->play("walking");
        }
        frames(1, kFrame);
        // Anything put under a limb ends the late writes: this one is posed, and its swing worked out, every frame.
        runtime->scene()->create_object("Badge", eager->right_leg.get());
    }
    static WalkPose* walker(engine::Scene& s, const char* name) {
        Object* root = s.create_object(name);
        root->add<Animator>()->states = {"idle", "walking"};
        auto* pose = root->add<WalkPose>();
        pose->left_leg = s.create_object("LegL", root)->ref();
        pose->right_leg = s.create_object("LegR", root)->ref();
        return pose;
    }
    void walk(int n) {
        for (int i = 0; i < n; ++i) {
            for (WalkPose* p : {late, eager}) p->object().translate({0, 0, 0.02f});
            frames(1, kFrame);
            after.push_back(eager->leg_degrees.value());
        }
    }

    WalkPose* late = nullptr;
    WalkPose* eager = nullptr;
    Prober* prober = nullptr;
    std::vector<float> after;  // the eager walker's swing after each frame
};

TEST_F(WalkPoseSwingTest, AReadInTheNextFrameGivesTheLastFramesSwing) {
    ASSERT_TRUE(late->defers_limbs());
    ASSERT_FALSE(eager->defers_limbs());
    prober->read.clear();
    walk(40);
    runtime->set_time_scale(0.0f);
    walk(10);
    runtime->set_time_scale(1.0f);
    walk(10);
    ASSERT_EQ(prober->read.size(), after.size());
    for (std::size_t i = 1; i < after.size(); ++i)
        EXPECT_TRUE(same_bits(prober->read[i], after[i - 1])) << "frame " << i << ": " << prober->read[i] << " against "
                                                              << after[i - 1];
    EXPECT_TRUE(same_bits(leg_read_as_field(*late), after.back()));
    EXPECT_NE(after.front(), after.back()) << "the walkers swung";
}

TEST_F(WalkPoseSwingTest, StandingStillAfterWalkingSettlesAsBefore) {
    walk(20);
    // The walkers stop where they are: the swing blends out over the next frames.
    for (int i = 0; i < 30; ++i) {
        frames(1, kFrame);
        after.push_back(eager->leg_degrees.value());
    }
    EXPECT_TRUE(same_bits(leg_read_as_field(*late), after.back()));
    EXPECT_EQ(after.back(), 0.0f);
}

}  // namespace
