/*
 * Drives a particle emitter through a real runtime, without drawing, and checks what its dots do:
 * how many live, where they are, how old they are and how they look. A test loads a one-object
 * scene through the fixture, steps the clock in fixed frames, then reads the emitter's live count
 * and particle list. The load already fires the burst, so counts can be checked before the first
 * frame. Expected values come from frame counts, so changing the frame length or an emitter
 * setting means working the numbers out again. Tests that loop over cases load a fresh scene for
 * each one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "engine/content/Registry.h"
#include "engine/content/SceneFile.h"
#include "engine/core/Runtime.h"
#include "engine/store/Store.h"
#include "engine/view/ParticleEmitter.h"
#include "engine/view/ViewComponents.h"

namespace {

using namespace engine;

// Sixty frames make one second, so a test's frame count divided by 60 is its time in seconds.
constexpr double kFrame = 1.0 / 60.0;

// One runtime playing one scene with one emitter on the object "Fx".
class Emitter : public ::testing::Test {
protected:
    void SetUp() override { register_view_components(Registry::of(runtime)); }

    // `setup` configures the emitter before the scene goes live.
    ParticleEmitter& play(const std::function<void(ParticleEmitter&)>& setup, Vec3 position = Vec3(0.0f),
                          Vec3 euler = Vec3(0.0f)) {
        // The build function takes its own copies of setup, position and euler, but setup itself
        // may refer to the test's locals. That works because load_now runs it below, while those
        // locals are still alive.
        runtime.set_build_list({{"Fx", ""}}, [=](Scene& s, const SceneEntry&, std::string&) {
            Object* o = s.create_object("Fx");
            o->set_local_position(position);
            o->set_local_euler(euler);
            setup(*o->add<ParticleEmitter>());
            return true;
        });
        // This has to be EXPECT, as gtest's ASSERT macros return without a value and so can't be
        // used in a function that returns one. The lookup below therefore still runs after a
        // failed load.
        EXPECT_TRUE(runtime.load_now(0));
        return *runtime.find_object("Fx")->get<ParticleEmitter>();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) runtime.run_frame(kFrame);
    }

    // Declared before the runtime, which is built from a reference to it: members are built in
    // this order and destroyed in reverse, so the store outlives the runtime.
    std::unique_ptr<Store> store = Store::in_memory();
    Runtime runtime{*store};
};

TEST_F(Emitter, BurstsOnActivationUpToTheCapAndPlayAddsAnother) {
    struct Case {
        int burst, cap;
        std::size_t first, after_play;
    };
    // The cap limits the total alive, not the size of one burst: 150 under a cap of 200 leaves
    // room for 50 more, so Play ends at 200 and not 300. A negative burst or cap counts as none.
    const Case cases[] = {{30, 500, 30, 60}, {800, 200, 200, 200}, {150, 200, 150, 200}, {0, 100, 0, 0},
                          {-5, 100, 0, 0},   {10, -3, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("burst " + std::to_string(c.burst) + " cap " + std::to_string(c.cap));
        ParticleEmitter& fx = play([&](ParticleEmitter& e) {
            e.burst = c.burst;
            e.max_particles = c.cap;
            // Far longer than the three frames run below, so no dot dies and the counts show
            // births alone.
            e.lifetime = 5.0f;
        });
        EXPECT_EQ(fx.live_count(), c.first) << "at load, before any frame";
        frames(3);
        EXPECT_EQ(fx.live_count(), c.first) << "no stream without a rate";
        fx.Play();
        EXPECT_EQ(fx.live_count(), c.after_play);
    }
}

TEST_F(Emitter, DotsDieAtTheEndOfTheirLifetime) {
    ParticleEmitter& fx = play([](ParticleEmitter& e) {
        e.burst = 40;
        e.lifetime = 1.0f;
    });
    // The two checks sit three frames either side of the one-second lifetime, so rounding in the
    // summed frame times can't decide the result.
    frames(57);  // 0.95 s
    EXPECT_EQ(fx.live_count(), 40u);
    frames(6);  // 1.05 s
    EXPECT_EQ(fx.live_count(), 0u);
    fx.Play();
    // By now 1.55 s have passed since the load, so these dots would be gone if their age were
    // counted from there instead of from their own birth.
    frames(30);
    EXPECT_EQ(fx.live_count(), 40u) << "a new burst lives its own lifetime";
}

TEST_F(Emitter, SizeColourAndAlphaAreHalfwayAtMidLife) {
    ParticleEmitter& fx = play([](ParticleEmitter& e) {
        e.burst = 10;
        e.lifetime = 2.0f;
        e.size_start = 2.0f;
        e.size_end = 0.0f;
        e.color_start = {1.0f, 0.8f, 0.0f};
        e.color_end = {0.2f, 0.2f, 0.2f};
        e.alpha_start = 1.0f;
        e.alpha_end = 0.0f;
    });
    // Age over lifetime is 1/2, so each value is the mean of its two ends: red (1.0 + 0.2) / 2 =
    // 0.6, green (0.8 + 0.2) / 2 = 0.5, blue (0 + 0.2) / 2 = 0.1.
    frames(60);  // 1 s of 2
    ASSERT_EQ(fx.live_count(), 10u);
    for (const auto& p : fx.particles()) {
        const ParticleEmitter::Look look = fx.look_of(p);
        EXPECT_NEAR(p.age, 1.0f, 1e-3f);
        EXPECT_NEAR(look.size, 1.0f, 1e-3f);
        EXPECT_NEAR(look.color.r, 0.6f, 1e-3f);
        EXPECT_NEAR(look.color.g, 0.5f, 1e-3f);
        EXPECT_NEAR(look.color.b, 0.1f, 1e-3f);
        EXPECT_NEAR(look.alpha, 0.5f, 1e-3f);
    }
    // look_at takes the fraction of life gone, from 0 at birth to 1 at death, not an age in
    // seconds.
    const ParticleEmitter::Look start = fx.look_at(0.0f), end = fx.look_at(1.0f);
    EXPECT_FLOAT_EQ(start.size, 2.0f);
    EXPECT_FLOAT_EQ(end.color.r, 0.2f);
    EXPECT_FLOAT_EQ(end.alpha, 0.0f);
}

TEST_F(Emitter, GravityPullsDownAndANegativeOneLifts) {
    for (float gravity : {9.81f, -2.0f}) {
        SCOPED_TRACE("gravity " + std::to_string(gravity));
        ParticleEmitter& fx = play(
            [&](ParticleEmitter& e) {
                e.burst = 5;
                // With no starting speed, gravity is the only cause of movement, so x and z must
                // stay where the object stands.
                e.speed = 0.0f;
                e.gravity = gravity;
                e.lifetime = 5.0f;
            },
            {3.0f, 10.0f, -2.0f});
        frames(60);
        for (const auto& p : fx.particles()) {
            EXPECT_NEAR(p.position.x, 3.0f, 1e-4f);
            EXPECT_NEAR(p.position.z, -2.0f, 1e-4f);
            // For 9.81 this is 10 - 4.905 = 5.095, for -2 it is 11. The tolerance is tight on
            // purpose: adding gravity to the velocity first and then moving by the new velocity
            // would be off by about 0.08 after 60 steps.
            EXPECT_NEAR(p.position.y, 10.0f - 0.5f * gravity, 1e-3f) << "fallen 1/2 g t^2 after 1 s";
            EXPECT_NEAR(p.velocity.y, -gravity, 1e-3f);
        }
    }
}

TEST_F(Emitter, DotsLeaveWithinTheConeAroundTheObjectsUp) {
    struct Case {
        float spread;
        Vec3 euler;
    };
    // Rolled 90 degrees, the object's up lies along the world's x axis.
    const Case cases[] = {{0.0f, {0, 0, 0}}, {25.0f, {0, 0, 0}}, {25.0f, {0, 0, 90}}, {180.0f, {0, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE("spread " + std::to_string(c.spread) + " roll " + std::to_string(c.euler.z));
        // No frame is run after the load, so the velocities read below are those given at birth,
        // before gravity can bend them.
        ParticleEmitter& fx = play(
            [&](ParticleEmitter& e) {
                e.burst = 400;
                e.spread = c.spread;
                e.speed = 10.0f;
                e.max_particles = 400;
            },
            Vec3(0.0f), c.euler);
        const Vec3 up = runtime.find_object("Fx")->up();
        float widest = 0.0f;
        int below = 0;
        for (const auto& p : fx.particles()) {
            const float speed = glm::length(p.velocity);
            // A dot's speed is drawn between half the set speed and all of it, here 5 to 10.
            EXPECT_GE(speed, 5.0f - 1e-3f);
            EXPECT_LE(speed, 10.0f + 1e-3f);
            // Rounding can push the dot product of two unit vectors just past 1, where acos gives
            // NaN; the clamp prevents that.
            const float angle = glm::degrees(std::acos(std::clamp(glm::dot(p.velocity / speed, up), -1.0f, 1.0f)));
            widest = std::max(widest, angle);
            below += angle > 90.0f;
        }
        // Spread is the angle from the axis to the rim, not the full width of the cone. At 25 the
        // widest of 400 dots must lie between 20 and 25.5 degrees; the half degree absorbs
        // rounding, which matters most at spread 0.
        EXPECT_LE(widest, c.spread + 0.5f);
        EXPECT_GE(widest, c.spread * 0.8f) << "the cone is filled out to its rim";
        if (c.spread >= 180.0f) {
            EXPECT_GT(below, 150) << "all directions: about half go downwards";
        }
    }
}

TEST_F(Emitter, TimeScaleZeroHoldsEverything) {
    ParticleEmitter& fx = play([](ParticleEmitter& e) {
        e.burst = 20;
        e.rate = 30.0f;
        e.gravity = 5.0f;
        e.lifetime = 1.0f;
    });
    frames(10);
    const std::size_t before = fx.live_count();
    const Vec3 where = fx.particles().front().position;
    runtime.set_time_scale(0.0f);
    // Two seconds of real time, twice the lifetime: if real time leaked in, the burst would have
    // died and the stream would have added dots.
    frames(120);
    EXPECT_EQ(fx.live_count(), before) << "none born, none dead";
    EXPECT_EQ(fx.particles().front().position, where);
    runtime.set_time_scale(1.0f);
    frames(1);
    EXPECT_NE(fx.particles().front().position, where);
}

TEST_F(Emitter, OnRealTimeItPlaysOutBehindAStoppedGame) {
    ParticleEmitter& fx = play([](ParticleEmitter& e) {
        e.burst = 20;
        e.lifetime = 1.0f;
        e.unscaled_time = true;
    });
    runtime.set_time_scale(0.0f);
    frames(1);
    const Vec3 where = fx.particles().front().position;
    frames(1);
    EXPECT_NE(fx.particles().front().position, where) << "it moves on while the game is stopped";
    // With the two frames above this makes 92, about 1.53 s, well past the lifetime of 1 s.
    frames(90);
    EXPECT_EQ(fx.live_count(), 0u) << "and dies out after its lifetime";
}

TEST_F(Emitter, DeactivatingClearsAndActivatingBurstsAgain) {
    ParticleEmitter& fx = play([](ParticleEmitter& e) {
        e.burst = 25;
        e.lifetime = 0.5f;
    });
    frames(60);
    EXPECT_EQ(fx.live_count(), 0u);
    Object* o = runtime.find_object("Fx");
    o->set_active(false);
    o->set_active(true);
    EXPECT_EQ(fx.live_count(), 25u) << "each activation bursts";
    frames(2);
    o->set_active(false);
    EXPECT_EQ(fx.live_count(), 0u) << "nothing of it shows while inactive";
    o->set_active(true);
    // Switching the object on has just burst 25 dots, so the zero below shows that disabling the
    // component clears them as deactivating the object does.
    fx.set_enabled(false);
    EXPECT_EQ(fx.live_count(), 0u);
    fx.set_enabled(true);
    EXPECT_EQ(fx.live_count(), 25u) << "enabling bursts too";
    fx.set_enabled(false);
    fx.Play();
    EXPECT_EQ(fx.live_count(), 0u) << "a disabled emitter plays nothing";
}

TEST_F(Emitter, TheStreamRunsForItsDurationAndEachActivationStartsItAgain) {
    struct Case {
        float duration;
        std::size_t at_half, at_two;
    };
    // 20 a second, none dying: the count is the seconds emitted times 20.
    const Case cases[] = {{1.0f, 10, 20}, {0.0f, 10, 40}, {3.0f, 10, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE("duration " + std::to_string(c.duration));
        ParticleEmitter& fx = play([&](ParticleEmitter& e) {
            e.burst = 0;
            e.rate = 20.0f;
            e.duration = c.duration;
            e.lifetime = 100.0f;
        });
        frames(30);
        // One dot of slack, since a birth due right at a frame's edge may fall on either side of
        // it.
        EXPECT_NEAR(static_cast<double>(fx.live_count()), static_cast<double>(c.at_half), 1.0);
        frames(90);
        EXPECT_NEAR(static_cast<double>(fx.live_count()), static_cast<double>(c.at_two), 1.0);
    }
    // Its dots are born through the frame, not all at its end.
    ParticleEmitter& fx = play([](ParticleEmitter& e) {
        e.burst = 0;
        // Ten births in a single frame, enough to see their ages spread from near 0 to near a
        // whole frame.
        e.rate = 600.0f;
        e.lifetime = 100.0f;
    });
    frames(1);
    ASSERT_EQ(fx.live_count(), 10u);
    float youngest = 1.0f, oldest = 0.0f;
    for (const auto& p : fx.particles()) {
        youngest = std::min(youngest, p.age);
        oldest = std::max(oldest, p.age);
    }
    EXPECT_LT(youngest, 0.2f * static_cast<float>(kFrame));
    EXPECT_GT(oldest, 0.8f * static_cast<float>(kFrame));

    ParticleEmitter& timed = play([](ParticleEmitter& e) {
        e.burst = 0;
        e.rate = 20.0f;
        e.duration = 0.5f;
        e.lifetime = 100.0f;
    });
    frames(60);
    ASSERT_NEAR(static_cast<double>(timed.live_count()), 10.0, 1.0);
    Object* o = runtime.find_object("Fx");
    o->set_active(false);
    o->set_active(true);
    frames(60);
    // Ten also shows that the old dots were cleared: had they stayed there would be 20, and
    // without a restarted duration there would be none.
    EXPECT_NEAR(static_cast<double>(timed.live_count()), 10.0, 1.0) << "a fresh half second after activation";
}

TEST_F(Emitter, DotsStayInTheWorldAndTheStorageNeverGrows) {
    ParticleEmitter& fx = play([](ParticleEmitter& e) {
        e.burst = 50;
        e.rate = 600.0f;
        // Without speed a dot keeps the x it was born at, so x tells burst dots at 0 from stream
        // dots born after the move to 100.
        e.speed = 0.0f;
        e.lifetime = 0.3f;
        e.max_particles = 120;
    });
    // Taken right after the load, when the room for the cap must already be reserved. An unchanged
    // address and capacity at the end show that the list was never reallocated.
    const auto* storage = fx.particles().data();
    const std::size_t capacity = fx.particles().capacity();
    EXPECT_GE(capacity, 120u);
    Object* o = runtime.find_object("Fx");
    o->set_local_position({100.0f, 0.0f, 0.0f});
    frames(1);
    int left_behind = 0;
    for (const auto& p : fx.particles()) left_behind += p.position.x == 0.0f;
    EXPECT_EQ(left_behind, 50) << "the burst stays where it was born";
    std::size_t most = 0;
    for (int i = 0; i < 120; ++i) {
        frames(1);
        most = std::max(most, fx.live_count());
    }
    EXPECT_EQ(most, 120u) << "a stream of 180 live dots is held at the cap";
    EXPECT_EQ(fx.particles().data(), storage);
    EXPECT_EQ(fx.particles().capacity(), capacity);
}

TEST_F(Emitter, TheSameSeedGivesTheSameDots) {
    // Returns copies of the positions, because the next call loads a new scene with a new emitter.
    // Two runs with seed 7 match only if no random state carries over between loads.
    const auto positions = [&](int seed) {
        ParticleEmitter& fx = play([&](ParticleEmitter& e) {
            e.burst = 30;
            e.rate = 10.0f;
            e.seed = seed;
            e.gravity = 3.0f;
        });
        frames(20);
        std::vector<Vec3> out;
        for (const auto& p : fx.particles()) out.push_back(p.position);
        return out;
    };
    EXPECT_EQ(positions(7), positions(7));
    EXPECT_NE(positions(7), positions(8));
}

TEST_F(Emitter, SceneFilesSetEveryFieldAndCallPlayByName) {
    runtime.set_build_list({{"Fx", "fx.json"}}, [](Scene& s, const SceneEntry&, std::string& error) {
        return load_scene_text(s, R"({"objects": [{"name": "Fx", "components": [{"type": "ParticleEmitter",
            "fields": {"burst": 12, "rate": 3.5, "duration": 2, "lifetime": 4, "speed": 6, "spread": 40,
                       "gravity": -1.5, "size_start": 0.7, "size_end": 0.2, "color_start": [1, 0.5, 0],
                       "color_end": [0.1, 0.1, 0.1], "alpha_start": 0.9, "alpha_end": 0.3,
                       "max_particles": 64, "seed": 99}}]}]})",
                               "fx.json", "", error);
    });
    ASSERT_TRUE(runtime.load_now(0));
    auto& fx = *runtime.find_object("Fx")->get<ParticleEmitter>();
    EXPECT_EQ(fx.burst, 12);
    EXPECT_FLOAT_EQ(fx.rate, 3.5f);
    EXPECT_FLOAT_EQ(fx.duration, 2.0f);
    EXPECT_FLOAT_EQ(fx.lifetime, 4.0f);
    EXPECT_FLOAT_EQ(fx.speed, 6.0f);
    EXPECT_FLOAT_EQ(fx.spread, 40.0f);
    EXPECT_FLOAT_EQ(fx.gravity, -1.5f);
    EXPECT_FLOAT_EQ(fx.size_start, 0.7f);
    EXPECT_FLOAT_EQ(fx.size_end, 0.2f);
    EXPECT_EQ(fx.color_start, Vec3(1.0f, 0.5f, 0.0f));
    EXPECT_EQ(fx.color_end, Vec3(0.1f));
    EXPECT_FLOAT_EQ(fx.alpha_start, 0.9f);
    EXPECT_FLOAT_EQ(fx.alpha_end, 0.3f);
    EXPECT_EQ(fx.max_particles, 64);
    EXPECT_EQ(fx.seed, 99);
    EXPECT_EQ(fx.live_count(), 12u);
    fx.invoke("Play", 0.1f);
    // Five frames are 0.083 s and seven are 0.117 s, either side of the 0.1 s delay. At 3.5 dots a
    // second the stream's first dot isn't due until about 0.29 s, so the counts are bursts alone.
    frames(5);
    EXPECT_EQ(fx.live_count(), 12u);
    frames(2);
    EXPECT_EQ(fx.live_count(), 24u) << "a delayed call by name plays the burst again";
}

}  // namespace
