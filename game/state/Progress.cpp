/*
 * Changes the player's saved progress: unlock keys, the coin balance and owned buses. Each change
 * is written to the store first and then logged, so the log line can tell whether the store is
 * saving.
 */
#include "game/state/Progress.h"

#include "engine/core/Log.h"
#include "engine/store/Store.h"
#include "game/state/SavedKeys.h"
#include "game/state/SavedNumbers.h"

namespace game::progress {

namespace {

void report(const engine::Store& store, const std::string& what) {
    engine::Log::info("PROGRESS: " + what + (store.saving() ? "" : "; not saved yet"));
}

}  // namespace

void unlock(engine::Store& store, const std::string& key) {
    // An unlock already in place returns early, with no second write or log line.
    if (store.get_int(key) == 1 && store.peek(key)) return;
    store.set_int(key, 1);
    report(store, "unlocked " + key);
}

std::int32_t pay(engine::Store& store, std::int32_t reward) {
    const std::int32_t balance = saved::plus(store.get_int(keys::rewarded_coins), reward);
    // A zero reward still reports the balance to the caller but writes and logs nothing.
    if (reward == 0) return balance;
    store.set_int(keys::rewarded_coins, balance);
    report(store, "paid " + std::to_string(reward) + " coins, balance " + std::to_string(balance));
    return balance;
}

// The bus is marked owned before the coins go, so that a stop between the two never takes coins for nothing.
void buy_bus(engine::Store& store, std::int32_t bus, std::int32_t price) {
    // The price is widened to 64 bits before the minus sign, as negating the lowest 32-bit value
    // would overflow.
    const std::int32_t balance = saved::plus(store.get_int(keys::rewarded_coins), -std::int64_t{price});
    store.set_int(keys::bus_owned(bus), 1);
    store.set_int(keys::rewarded_coins, balance);
    report(store, "bought bus " + std::to_string(bus) + " for " + std::to_string(price) + " coins, balance " +
                      std::to_string(balance));
}

}  // namespace game::progress
