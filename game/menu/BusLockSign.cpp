/*
 * Reads the lock state and price of the garage's current bus and applies them to the sign and its
 * text. The start and each frame run the same update, and nothing is kept between runs.
 */
#include "game/menu/BusLockSign.h"

#include <string>

#include "engine/core/Object.h"
#include "game/menu/BusSelectionPane.h"
#include "game/menu/BusStatus.h"

namespace game {

void BusLockSign::on_start() { update(); }

void BusLockSign::on_frame() { update(); }

const BusStatus* BusLockSign::bus_on_show() {
    const BusSelectionPane* garage = faults_.component(*this, &BusLockSign::pane);
    // A negative index has to be caught before the cast, which would turn it into a huge position.
    if (!garage || garage->currentIndex < 0) return nullptr;
    const auto index = static_cast<std::size_t>(garage->currentIndex);
    if (index >= garage->buses.size()) return nullptr;
    const engine::Object* bus = garage->buses[index].get();
    return bus ? bus->get<BusStatus>() : nullptr;
}

// Ownership can change on any frame (a purchase, the store written by hand), so the sign follows it.
void BusLockSign::update() {
    const BusStatus* status = bus_on_show();
    // With no bus or no status the sign is hidden, and below the next check status cannot be null.
    const bool locked = status && status->isLocked;
    faults_.show(*this, &BusLockSign::sign, locked);
    if (!locked) return;
    if (engine::Text* text = faults_.component(*this, &BusLockSign::price_text))
        text->text = std::to_string(status->busPrice);
}

void BusLockSign::describe(engine::Describer<BusLockSign>& d) {
    d.field("pane", &BusLockSign::pane);
    d.field("sign", &BusLockSign::sign);
    d.field("price_text", &BusLockSign::price_text);
}

}  // namespace game
