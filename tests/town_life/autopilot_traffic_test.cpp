/*
 * Puts a standing car on the route the autopilot has planned, in the shipped town, and checks that
 * the bus stops behind it without contact and sets off once it is gone. The fixture registers a
 * car template built in code; the test spawns it only after the autopilot is switched on, because
 * the spot is measured along the way it has planned. Bus and car are then judged by position,
 * speed, hit count and log lines.
 */
#include <memory>

#include "engine/core/Log.h"
#include "engine/path/PathMover.h"
#include "engine/physics/Physics.h"
#include "engine/vehicle/BusVehicle.h"
#include "game/pickdrop/Autopilot.h"
#include "game/pickdrop/GamePlayPickDrop.h"
#include "game/traffic/TrafficCarCrash.h"
#include "game/traffic/wayrocontroller.h"
#include "tests/common/ShippedGameTest.h"

namespace {

using engine::Vec3;

// The point `distance` metres along a polyline.
Vec3 along(const std::vector<Vec3>& way, float distance) {
    // Walks the legs, taking each full length off the distance until the rest fits. With legs of
    // 30 and 40 and a distance of 45, the first leaves 15, and the point lies 15/40 of the way
    // along the second.
    for (std::size_t i = 0; i + 1 < way.size(); ++i) {
        const float len = glm::distance(way[i], way[i + 1]);
        if (distance <= len) return way[i] + (way[i + 1] - way[i]) * (distance / len);
        distance -= len;
    }
    // A distance beyond the end gives the last point. The polyline must not be empty, which the
    // caller checks first.
    return way.back();
}

// The shipped town with the autopilot driving level 1, and a traffic car
// standing on the road in front of it.
class AutopilotTraffic : public testkit::ShippedGameTest {
protected:
    void SetUp() override {
        ShippedGameTest::SetUp();
        auto tmpl = std::make_shared<engine::Template>();
        tmpl->name = "StandingCar";
        tmpl->build = [](engine::Scene& s, engine::Object* parent, std::string&) {
            engine::Object* car = s.create_object("StandingCar", parent);
            auto* box = car->add<engine::BoxCollider>();
            box->size = {2.0f, 1.5f, 4.0f};
            box->center = {0.0f, 0.75f, 0.0f};
            // Kinematic, so a push from the bus would not shift the car away from the measured
            // spot.
            car->add<engine::RigidBody>()->kinematic = true;
            auto* mover = car->add<engine::PathMover>();
            mover->points = {{0, 0, 0}, {0, 0, 10}};
            // The car has a path like moving traffic but does not start along it, so it stays
            // where it is spawned.
            mover->play_on_start = false;
            car->add<game::wayrocontroller>();
            car->add<game::TrafficCarCrash>();
            return car;
        };
        runtime->register_template(tmpl);
        car_template = tmpl;
    }
    engine::Object* bus() const {
        auto* level = runtime->find_component<game::GamePlayPickDrop>();
        // The store's bus number is not set here, so the bus is looked up through the level's own
        // busNo.
        return level ? level->buses[static_cast<std::size_t>(level->busNo)].get() : nullptr;
    }

    std::shared_ptr<engine::Template> car_template;
};

TEST_F(AutopilotTraffic, StopsBehindACarStandingAheadAndDrivesOnWhenItIsGone) {
    store->set_int("levelNo", 1);
    ASSERT_TRUE(runtime->load_now(scene_index()));
    frames(2);
    auto* pilot = runtime->find_component<game::Autopilot>(true);
    ASSERT_NE(pilot, nullptr);
    pilot->switch_on();
    frames(30);
    ASSERT_GE(pilot->way().size(), 2u);
    const Vec3 spot = along(pilot->way(), 45.0f);
    engine::Object* car = runtime->spawn(*car_template, {spot.x, 0.0f, spot.z}, engine::identity_rotation());
    ASSERT_NE(car, nullptr);
    // 25 seconds at 60 frames each, time for the bus to drive up and come to rest.
    frames(60 * 25);
    engine::Object* b = bus();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(car->get<game::TrafficCarCrash>()->hits.value, 0) << "the bus never touched the car";
    EXPECT_LT(std::abs(b->get<engine::BusVehicle>()->speed_kmh()), 1.0f) << "it waits";
    // Measured on the ground plane between the two objects' origins, not between bumper and
    // bumper, hence the wide lower limit of 8.
    const float gap = glm::distance(Vec3(b->position().x, 0, b->position().z), Vec3(spot.x, 0, spot.z));
    EXPECT_GT(gap, 8.0f);
    EXPECT_LT(gap, 20.0f) << "it came up behind the car";
    std::size_t waits = 0;
    for (const auto& line : engine::Log::lines())
        if (line.text.find("AUTOPILOT: waiting for 'StandingCar'") != std::string::npos) ++waits;
    EXPECT_GE(waits, 1u);
    // Copied before the car goes, as the starting point for the distance driven in the next five
    // seconds.
    const Vec3 waited_at = b->position();
    runtime->destroy(car);
    frames(60 * 5);
    EXPECT_GT(glm::distance(b->position(), waited_at), 10.0f) << "the road is clear again";
}

}  // namespace
