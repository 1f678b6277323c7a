#pragma once
// Where a bus is in its passenger cycle: driving to a pick-up stop, holding
// while passengers walk aboard, driving to the drop-off, letting them out,
// delivered. One stage at a time, so a boarding and an alighting can never
// both be under way, and each step says which stage it leaves.
#include <cstdint>

namespace game {

enum class BoardingStage : std::uint8_t {
    to_pick_up,   // driving to a pick-up stop (in a two-stop level, perhaps the second)
    boarding,     // held at a stop; its passengers walk aboard
    to_drop_off,  // everyone is aboard
    alighting,    // held at the drop-off; passengers step out and walk off
    delivered,    // they are off; the delivery is the level controller's
};

class BoardingRun {
public:
    BoardingStage stage() const { return stage_; }
    bool walking_aboard() const { return stage_ == BoardingStage::boarding; }
    bool walking_off() const { return stage_ == BoardingStage::alighting; }

    // A new run: on the way to the first pick-up stop.
    void restart() { stage_ = BoardingStage::to_pick_up; }
    // Passengers start walking aboard. From any stage: a stop's boarding
    // takes over from whatever the bus was doing.
    void start_boarding() { stage_ = BoardingStage::boarding; }
    // The stop's passengers are aboard: on to the drop-off after the last
    // stop, else to the next pick-up. Only ends a boarding; false otherwise.
    bool end_boarding(bool last_stop);
    // Passengers start stepping out (from any stage, as at a drop-off).
    void start_alighting() { stage_ = BoardingStage::alighting; }
    // They are off. Only ends an alighting; false otherwise.
    bool end_alighting();

private:
    BoardingStage stage_ = BoardingStage::to_pick_up;
};

}  // namespace game
