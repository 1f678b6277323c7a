#pragma once
// The player's progress as it is earned: unlocks, rewards and purchases,
// written to the store and then told in the developer log, one "PROGRESS:"
// line each, so that a tool reading the log can check that everything the
// game reported is in the save. A line ends in "; not saved yet" while the
// store cannot write (the value is in memory and is saved once writing
// works again), so the log never reports a save that did not happen.
#include <cstdint>
#include <string>

namespace engine {
class Store;
}

namespace game::progress {

// Sets `key` to 1: "PROGRESS: unlocked KEY". Already unlocked: nothing.
void unlock(engine::Store& store, const std::string& key);
// Adds `reward` to the saved balance, stopping at the ends of the 32-bit
// range: "PROGRESS: paid N coins, balance B". Returns the balance.
std::int32_t pay(engine::Store& store, std::int32_t reward);
// Takes `price` from the balance and marks bus `bus` owned:
// "PROGRESS: bought bus N for P coins, balance B".
void buy_bus(engine::Store& store, std::int32_t bus, std::int32_t price);

}  // namespace game::progress
