#pragma once
// A test and attract-mode driver for the pick-and-drop levels. It plans a
// way along the town's road graph from the bus to the current goal (the
// active pick-up stop, then the drop-off stop, or a finish point) and steers
// the bus there through the on-screen controls, as a player would: it never
// moves the bus itself, and it lets go while the bus is held at a stop.
// It slows and stops for traffic cars, pedestrians and red lights in its
// lane. Each stage of the level is written to the log as it happens.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/pickdrop/TrafficAhead.h"

namespace engine {
class BusVehicle;
class VehicleControls;
}  // namespace engine

namespace game {

class FreeMode;
class GamePlayPickDrop;

class Autopilot : public engine::Component {
public:
    // The road graph: points and the two ends of every link (indices into points).
    std::vector<engine::Vec3> points;
    std::vector<std::int32_t> link_from;
    std::vector<std::int32_t> link_to;
    bool driving = false;
    float cruise_kmh = 42.0f;
    float turn_kmh = 16.0f;
    float arrive_kmh = 18.0f;
    float lookahead = 9.0f;
    // Free mode: the average speed a leg is reckoned at when the fuel it
    // needs is worked out, and the fuel below which any station is welcome.
    float fuel_reckoning_mps = 3.5f;
    float top_up_below = 40.0f;

    // Whether every new pick-and-drop or parking scene of a runtime starts with the
    // autopilot driving (the --autopilot option), and whether stages are also
    // printed on stdout.
    static void set_engaged_by_default(engine::Runtime& runtime, bool engaged);
    static bool engaged_by_default(engine::Runtime& runtime);
    static void set_print_stages(engine::Runtime& runtime, bool print);
    static bool printing_stages(engine::Runtime& runtime);

    void switch_on();
    void switch_off();

    // The planned way, for tests: the points the bus is steered through.
    const std::vector<engine::Vec3>& way() const { return way_; }
    // Shortest way over the graph between two points (indices), empty when
    // there is none, an index is out of range or the graph is malformed;
    // not_first is a point the way may not start towards (behind the bus).
    std::vector<std::int32_t> plan(std::int32_t from, std::int32_t to, std::int32_t not_first = -1);

    void on_start() override;
    void on_frame() override;

    static void describe(engine::Describer<Autopilot>& d);

private:
    enum class Goal { none, pick_up, drop_off, finish, station };

    // Kept by handle: the frame needs them every time.
    GamePlayPickDrop* level_controller();
    engine::VehicleControls* vehicle_controls();
    static engine::Object* bus(const GamePlayPickDrop& level);
    engine::Object* find_goal(Goal& kind) const;
    void replan(const engine::Object& bus, const engine::Vec3& goal);
    void steer(engine::VehicleControls& controls, const engine::Object& bus, const engine::BusVehicle& vehicle);
    // Brakes to a stop for a car, a pedestrian or a red light ahead (true),
    // or lowers `wanted` to what the traffic ahead allows (false).
    bool wait_for_traffic(engine::VehicleControls& controls, const engine::Object& bus, float& wanted);
    TrafficLists traffic_;
    void stage(const std::string& line);
    void watch_stages(GamePlayPickDrop& level, bool frozen);
    bool graph_ok();
    // Free mode: the circuit's next stop, or the nearest station when the
    // fuel would not last to that stop and on to a station.
    engine::Object* free_mode_goal(const FreeMode& course, const engine::Object& bus, Goal& kind);
    engine::Object* nearest_station(const engine::Vec3& from);
    bool fuel_lasts(const FreeMode& course, const engine::Object& bus, const engine::Object& stop);
    float road_metres(const engine::Vec3& from, const engine::Vec3& to);
    // Presses one of the refuelling offer's buttons while it shows; true then.
    bool answer_refill_offer(FreeMode& course);
    void watch_free_mode(const GamePlayPickDrop& level, const FreeMode& course);

    engine::CompRef<GamePlayPickDrop> level_;
    engine::CompRef<engine::VehicleControls> controls_;
    std::vector<engine::Vec3> way_;
    std::size_t next_ = 0;
    // A stop can be removed while it is the goal.
    engine::ObjectRef goal_object_;
    std::vector<engine::ObjectRef> served_;
    Goal goal_kind_ = Goal::none;
    Goal held_at_ = Goal::none;
    bool was_frozen_ = false;
    bool started_ = false;
    bool ended_ = false;
    bool graph_checked_ = false;
    bool graph_good_ = false;
    float stuck_for_ = 0.0f;
    float reverse_for_ = 0.0f;
    std::string waiting_for_;
    std::vector<std::vector<std::int32_t>> next_points_;
    std::string backed_off_from_;
    int back_offs_ = 0;
    float pass_right_for_ = 0.0f;
    bool refuel_wanted_ = false;
    engine::ObjectRef checked_stop_;
    engine::ObjectRef delivered_drop_;
    std::int32_t deliveries_ = 0;
    float free_started_ = -1.0f;
};

}  // namespace game
