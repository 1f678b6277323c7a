#pragma once
// The level and bus a gameplay scene plays, as the menu saved them. A saved
// value outside the scene's lists would index past them: it is reported as
// a configuration fault and level 1 with bus 0 is played instead, and saved,
// so that every reader in the scene agrees. A fresh install has saved no
// level yet: that is level 1, not a fault.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/store/Store.h"
#include "game/state/ConfigFaults.h"
#include "game/state/SavedKeys.h"

namespace game {

// The saved level under `key` (1 to `levels`), or 1 after reporting it through `field`.
template <class T, class C>
std::int32_t saved_level(T& owner, ConfigFaults& faults, std::int32_t C::*field, const char* key, std::size_t levels) {
    engine::Store& store = owner.runtime().store();
    if (!store.peek(key)) store.set_int(key, 1);
    const std::int32_t level = store.get_int(key);
    if (level >= 1 && static_cast<std::size_t>(level) <= levels) return level;
    faults.field(owner, field,
                 "saved \"" + std::string(key) + "\" " + std::to_string(level) + " is outside the " +
                     std::to_string(levels) + " levels; playing level 1");
    store.set_int(key, 1);
    return 1;
}

// The saved "busNo" (0 to `buses` - 1), or 0 after reporting it through `field`.
template <class T, class C>
std::int32_t saved_bus(T& owner, ConfigFaults& faults, std::int32_t C::*field, std::size_t buses) {
    engine::Store& store = owner.runtime().store();
    const std::int32_t bus = store.get_int(keys::bus_no);
    if (bus >= 0 && static_cast<std::size_t>(bus) < buses) return bus;
    faults.field(owner, field,
                 "saved \"busNo\" " + std::to_string(bus) + " is outside the " + std::to_string(buses) +
                     " buses; playing bus 0");
    store.set_int(keys::bus_no, 0);
    return 0;
}

}  // namespace game
