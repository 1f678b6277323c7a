// The parking autopilot on a flat yard: it drives each run of legs in its
// gear through the on-screen controls and stops at the route's end.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Registry.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Physics.h"
#include "engine/store/Store.h"
#include "engine/vehicle/BusVehicle.h"
#include "engine/vehicle/OnScreenControls.h"
#include "engine/vehicle/VehicleComponents.h"
#include "game/parking/ParkingAutopilot.h"
#include "game/parking/ParkingRoute.h"

namespace {

using engine::Object;
using engine::Vec3;

// Puts one bus on a flat yard, gives the autopilot a route of legs and steps the engine in fixed
// 60 Hz frames until the pilot reports done. A test calls start first, which builds the scene
// through the runtime's build list and fills pilot_; it then runs frames and checks position,
// heading or the state of the controls. The route reaches the scene builder through legs_, and the
// pilot reads it from the ParkingRoute in the same scene.
constexpr double kFrame = 1.0 / 60.0;

// One route point with the gear for the leg that ends there, so the flag on a point says how the
// bus arrives, not how it leaves.
struct Leg {
    Vec3 to;
    bool reverse;
};

class ParkingAutopilotTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The runtime is built on this store and the physics world on the runtime, so the three
        // are made in this order and the components are registered before a scene can use them.
        store = engine::Store::in_memory();
        runtime = std::make_unique<engine::Runtime>(*store);
        engine::Registry& registry = engine::Registry::of(*runtime);
        engine::register_physics_components(registry);
        engine::register_vehicle_components(registry);
        world = std::make_unique<engine::PhysicsWorld>(*runtime);
    }
    void TearDown() override {
        // The world refers to the runtime, so it has to go first. The store stays until the next
        // SetUp replaces it, when no runtime uses it any more.
        world.reset();
        runtime.reset();
    }

    // A yard, a bus at the origin facing +z, the controls, a route and the autopilot.
    void start(const std::vector<Leg>& legs) {
        // The scene builder captures this and not the parameter, so the legs are copied to where
        // it can still read them whenever it runs.
        legs_ = legs;
        runtime->set_build_list({{"Yard", ""}}, [this](engine::Scene& s, const engine::SceneEntry&, std::string&) {
            Object* ground = s.create_object("Ground");
            ground->set_position({0, -0.5f, 0});
            // The box is 1 high and centred at y = -0.5, which puts its top at y = 0, the height
            // of the route points.
            ground->add<engine::BoxCollider>()->size = {400, 1, 400};
            Object* bus = s.create_object("Bus");
            bus->set_tag("Player");
            bus->add<engine::RigidBody>()->mass = 12000.0f;
            Object* shell = s.create_object("Body", bus);
            shell->set_local_position({0, 1.75f, 0});
            // Centred at 1.75 and 2.8 high, the shell spans y from 0.35 to 3.15 and so clears the
            // ground.
            shell->add<engine::BoxCollider>()->size = {2.5f, 2.8f, 12.0f};
            bus->add<engine::BusVehicle>();
            s.create_object("Controls")->add<engine::VehicleControls>();
            auto* route = s.create_object("Level")->add<game::ParkingRoute>();
            // points and reverse are parallel lists: entry i of both describes the same leg, so
            // they must grow together.
            for (const Leg& leg : legs_) {
                route->points.push_back(leg.to);
                route->reverse.push_back(leg.reverse);
            }
            pilot_ = s.create_object("ParkingAutopilot")->add<game::ParkingAutopilot>();
            pilot_->driving = true;
            return true;
        });
        ASSERT_TRUE(runtime->load_now(0));
    }
    // Frames until the route is done, or `limit` seconds.
    bool run_until_done(double limit) {
        // The limit is simulated time, so 90 seconds means about 5400 frames however fast they
        // run. At least one frame passes before done is asked.
        for (int i = 0; i < static_cast<int>(limit / kFrame); ++i) {
            runtime->run_frame(kFrame);
            if (pilot_->done()) return true;
        }
        return false;
    }
    Object* bus() const { return runtime->find_object("Bus"); }
    float heading_degrees() const {
        // With x first and z second, atan2 gives 0 for +z and 90 for +x, in the range -180 to 180.
        const Vec3 f = bus()->forward();
        return glm::degrees(std::atan2(f.x, f.z));
    }
    // Height is dropped, so how the bus sits on its wheels does not count as distance from the
    // point.
    float flat_distance(Vec3 p) const {
        Vec3 d = bus()->position() - p;
        d.y = 0.0f;
        return glm::length(d);
    }

    std::unique_ptr<engine::Store> store;
    std::unique_ptr<engine::Runtime> runtime;
    std::unique_ptr<engine::PhysicsWorld> world;
    game::ParkingAutopilot* pilot_ = nullptr;

private:
    std::vector<Leg> legs_;
};

struct RouteCase {
    const char* name;
    std::vector<Leg> legs;
    // Where the nose points, which on a reverse leg is opposite to the travel: the bus backed
    // towards -z into the bay still ends at 0.
    float heading;  // degrees, 0 = +z, 90 = +x, at the end
};

TEST_F(ParkingAutopilotTest, EndsEachRouteOnItsLastPointFacingTheWayItLeads) {
    const std::vector<RouteCase> cases = {
        {"straight in", {{{0, 0, 30}, false}}, 0.0f},
        {"in and back out", {{{0, 0, 28}, false}, {{0, 0, 8}, true}}, 0.0f},
        {"round a corner",
         {{{0, 0, 15}, false}, {{4, 0, 27}, false}, {{12, 0, 33}, false}, {{20, 0, 35}, false}, {{36, 0, 35}, false}},
         90.0f},
        {"a U-turn in one gear",
         {{{0, 0, 20}, false},
          {{1.6f, 0, 26}, false},
          {{6, 0, 30.4f}, false},
          {{12, 0, 32}, false},
          {{18, 0, 30.4f}, false},
          {{22.4f, 0, 26}, false},
          {{24, 0, 20}, false},
          {{24, 0, 4}, false}},
         180.0f},
        {"backed into a bay beside the lane",
         {{{0, 0, 34}, false}, {{0, 0, 24}, true}, {{-3, 0, 14}, true}, {{-5, 0, 2}, true}},
         0.0f},
    };
    for (const RouteCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture has already set up for the first case. Later ones rebuild it, so no bus,
        // speed or route carries over.
        if (&c != &cases.front()) {
            TearDown();
            SetUp();
        }
        start(c.legs);
        ASSERT_TRUE(run_until_done(90.0)) << "still heading for point " << pilot_->next_point();
        EXPECT_LT(flat_distance(c.legs.back().to), 1.5f);
        // The remainder wraps the difference into -180 to 180: a U-turn that ends at -178 differs
        // from 180 by -358, which becomes 2 and passes.
        EXPECT_NEAR(std::remainder(heading_degrees() - c.heading, 360.0f), 0.0f, 15.0f) << heading_degrees();
        // Done, it holds the bus still where it stopped.
        const Vec3 parked = bus()->position();
        for (int i = 0; i < 120; ++i) runtime->run_frame(kFrame);
        EXPECT_LT(glm::distance(bus()->position(), parked), 0.2f);
    }
}

TEST_F(ParkingAutopilotTest, NothingMovesWhileTheGameIsPaused) {
    start({{{0, 0, 40}, false}});
    // A second and a half under way first, so the pause has a drive to interrupt.
    for (int i = 0; i < 90; ++i) runtime->run_frame(kFrame);
    runtime->set_time_scale(0.0f);
    const Vec3 held = bus()->position();
    const std::size_t next = pilot_->next_point();
    for (int i = 0; i < 120; ++i) runtime->run_frame(kFrame);
    EXPECT_LT(glm::distance(bus()->position(), held), 0.01f);
    EXPECT_EQ(pilot_->next_point(), next);
    runtime->set_time_scale(1.0f);
    // Finishing after the pause shows that the route was kept and the pilot takes it up again.
    EXPECT_TRUE(run_until_done(60.0));
}

TEST_F(ParkingAutopilotTest, SwitchedOffItLetsGoOfTheControls) {
    start({{{0, 0, 40}, false}});
    for (int i = 0; i < 60; ++i) runtime->run_frame(kFrame);
    auto* controls = runtime->find_component<engine::VehicleControls>();
    // Without this check, a pilot that never took the controls would pass the rest of the test.
    ASSERT_TRUE(controls->holding());
    pilot_->switch_off();
    // Asked before another frame runs, so the release must happen inside switch_off itself. The
    // second check, a second later, shows that the pilot does not take hold again.
    EXPECT_FALSE(controls->holding());
    for (int i = 0; i < 60; ++i) runtime->run_frame(kFrame);
    EXPECT_FALSE(controls->holding());
}

TEST_F(ParkingAutopilotTest, AnEmptyRouteIsDoneWhereTheBusStands) {
    start({});
    ASSERT_TRUE(run_until_done(5.0));
    EXPECT_LT(flat_distance(Vec3(0.0f)), 0.5f);
}

}  // namespace
