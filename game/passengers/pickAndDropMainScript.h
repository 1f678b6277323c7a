#pragma once
// The bus's side of the passenger cycle: at a pick-up stop it holds the bus,
// shows the side camera and walks the waiting passengers aboard; at the
// drop-off stop it lets them out and reports the delivery to the level
// controller. It also fails the level on a fail object and opens the
// refuel offer at a car wash.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/passengers/BoardingRun.h"
#include "game/state/ConfigFaults.h"

namespace game {

class GamePlayPickDrop;
class FreeMode;
class pickPassengerGenerator;

class pickAndDropMainScript : public engine::Component {
public:
    // One level's stops, passengers and markers. A component of its own so
    // that a scene can configure one per level object and list them.
    class levels : public engine::Component {
    public:
        std::vector<engine::ObjectRef> pickUpPersons;
        engine::ObjectRef pickUpPoint;
        engine::ObjectRef dropOffPoint;
        engine::ObjectRef dropStationPoint;
        engine::ObjectRef pickUpNavigation;
        engine::ObjectRef dropOffNavigation;
        engine::ObjectRef finishPointNavigation;

        static void describe(engine::Describer<levels>& d);
    };

    std::vector<engine::ObjectRef> totalLevels;
    std::vector<engine::CompRef<levels>> levelSettings;
    std::vector<engine::ObjectRef> passengerAiPoints;
    std::vector<engine::TemplateRef> dropOffPersons;
    engine::ObjectRef busDropOffPoint;
    engine::ObjectRef mainCamera;
    engine::ObjectRef sideCamera;
    engine::ObjectRef pass1;
    engine::ObjectRef pass2;
    engine::ObjectRef pass3;
    engine::ObjectRef pass4;
    float passengerMovementSpeed = 5.0f;
    std::int32_t pass1i = 0;
    std::int32_t pass1j = 0;
    std::int32_t pass2j = 0;
    std::int32_t pass2i = 1;
    std::int32_t levelno = 0;
    std::int32_t personSitCounter = 0;
    // Read-outs of the boarding run's stage (run_ decides): passengers walking aboard, walking off.
    bool movePas = false;
    bool moveDropPass = false;
    engine::Routine dropPasRoutine;
    std::string controlSelected;
    engine::CompRef<GamePlayPickDrop> gamePlayPickDrop;
    engine::CompRef<FreeMode> freeMode;
    std::vector<engine::ObjectRef> pickUpPassengers;
    std::vector<engine::ObjectRef> dropPoints;
    engine::CompRef<game::pickPassengerGenerator> pickPassengerGenerator;
    bool isMultiPickandDrop = false;
    std::int32_t pickPoint = 0;

    void setLevel();
    void passenger1Movement();
    void passenger2Movement();
    void passenger3Movement();
    void passenger4Movement();
    engine::Routine dropPassInst();
    engine::Routine waitForPassengers();
    void WaitForParking();

    void on_start() override;
    void on_frame() override;
    void on_trigger_enter(engine::Object& other) override;
    void on_collision_enter(engine::Object& other) override;

    static void describe(engine::Describer<pickAndDropMainScript>& d);

private:
    levels* current_record() const;
    bool in_free_mode() const;
    FreeMode* free_mode_course() const;
    std::int32_t checked_level_index(std::int32_t saved_level_no) const;

    // One frame of a boarding passenger's walk along passengerAiPoints.
    void walk_boarding(std::int32_t person, std::int32_t& point, bool log_point);
    void walk_alighting(const engine::ObjectRef& passenger);
    void update_boarding();
    void finish_boarding();
    // Stage changes; each keeps movePas and moveDropPass in step.
    void start_boarding();
    void end_boarding(bool last_stop);
    void start_alighting();
    void show_stage();

    void on_passenger_contact(engine::Object& passenger);
    void on_pickup_two_stops();
    void on_pickup_one_stop(engine::Object& stop);
    void on_drop_off(engine::Object& stop);
    void on_car_wash();
    bool repeat_visit(engine::Object& other);
    void end_visits();

    void freeze_bus(bool frozen);
    void driving_view();
    void boarding_view();
    engine::ObjectRef spawn_alighting();
    void apply_control_scheme();

    // A fixed seed: every headless run of a level draws the same passengers.
    std::mt19937 draw_{20240501u};
    std::vector<engine::ObjectRef> boarded_;
    // Free-mode stops and stations the bus is visiting now.
    std::vector<engine::ObjectRef> visits_;
    BoardingRun run_;
    mutable ConfigFaults faults_{"PICKDROP"};
};

}  // namespace game
