#pragma once
// The test and attract-mode driver of the parking levels. It follows the
// active level's ParkingRoute through the on-screen controls, as a player
// would: each run of legs in one gear is driven to its last point and the
// bus is stopped there before the gear changes. It never moves the bus
// itself, and it lets go of nothing once the route is done: it holds the
// brake in the bay. Each stage is written to the log.
#include <cstddef>
#include <string>

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class BusVehicle;
class VehicleControls;
struct DriverInput;
}  // namespace engine

namespace game {

class ParkingRoute;

class ParkingAutopilot : public engine::Component {
public:
    bool driving = false;
    float cruise_kmh = 12.0f;
    float reverse_kmh = 7.0f;
    // Metres ahead along the route the bus steers for, forwards and backwards.
    float lookahead = 7.0f;
    float reverse_lookahead = 5.0f;

    void switch_on();
    void switch_off();

    // For tests: the point the bus is heading for, and whether the route is done.
    std::size_t next_point() const { return next_; }
    bool done() const { return done_; }

    void on_start() override;
    void on_frame() override;

    static void describe(engine::Describer<ParkingAutopilot>& d);

private:
    enum class Phase { driving, stopping, done };

    engine::VehicleControls* vehicle_controls();
    engine::Object* bus();
    ParkingRoute* route();
    // One past the last point of the run of legs in the gear of point next_.
    std::size_t run_end(const ParkingRoute& r) const;
    engine::DriverInput steer(const ParkingRoute& r, const engine::Object& b, const engine::BusVehicle& v);
    void stage(const std::string& line);

    engine::CompRef<engine::VehicleControls> controls_;
    engine::ObjectRef bus_;
    engine::CompRef<ParkingRoute> route_;
    // Where the current run of legs began: the first leg starts there.
    engine::Vec3 run_start_{0.0f};
    std::size_t run_first_ = 0;
    std::size_t next_ = 0;
    Phase phase_ = Phase::driving;
    bool started_ = false;
    bool done_ = false;
    bool held_ = false;
    float elapsed_ = 0.0f;
    float stuck_for_ = 0.0f;
};

}  // namespace game
