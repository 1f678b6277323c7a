/*
 * Keeps one position, currentIndex, that picks both the bus model and the details panel at the
 * same place in two parallel lists. Starting loads that position from the store and brings it into
 * range; the next and back handlers move it by one and redraw through show_current. Which of the
 * buy and play buttons shows is decided from the current bus's BusStatus, again on every frame.
 * Buying and selecting write to the store.
 */
#include "game/menu/BusSelectionPane.h"

#include <string>

#include "engine/core/Runtime.h"
#include "engine/store/Store.h"
#include "game/menu/BusStatus.h"
#include "game/state/SavedKeys.h"
#include "game/state/Progress.h"

namespace game {

void BusSelectionPane::on_start() {
    currentIndex = runtime().store().get_int(keys::current_bus_index, 0);
    // Nothing writes the starting position; a stray saved value opens on the first bus.
    if (buses.empty()) {
        // With no buses there is no valid position, not even 0, so nothing is shown.
        faults_.field(*this, &BusSelectionPane::buses, "is empty");
        return;
    }
    if (currentIndex < 0 || currentIndex >= static_cast<std::int32_t>(buses.size())) {
        // Reported before the reset so that the message carries the saved value: with 3 buses, a
        // saved 3 or -1 is named here and then becomes 0.
        faults_.field(*this, &BusSelectionPane::currentIndex,
                      "saved " + std::string(keys::current_bus_index) + " " + std::to_string(currentIndex) +
                          " is not a position of its " + std::to_string(buses.size()) + " buses");
        currentIndex = 0;
    }
    faults_.show_element(*this, &BusSelectionPane::buses, static_cast<std::size_t>(currentIndex), true);
    apply_button_rule();
    faults_.show_element(*this, &BusSelectionPane::busSpecs, static_cast<std::size_t>(currentIndex), true);
}

void BusSelectionPane::on_frame() {
    apply_button_rule();
    faults_.show_element(*this, &BusSelectionPane::busSpecs, static_cast<std::size_t>(currentIndex), true);
}

void BusSelectionPane::OnNextButtonClick() {
    // The size is made signed before the subtraction: an empty list gives -1 and the click does
    // nothing, where an unsigned size would wrap to a huge number. With 3 buses the last move is
    // from 1 to 2.
    if (currentIndex >= static_cast<std::int32_t>(buses.size()) - 1) return;
    ++currentIndex;
    show_current();
}

void BusSelectionPane::OnBackButtonClick() {
    if (currentIndex <= 0) return;
    --currentIndex;
    show_current();
}

// Expects currentIndex to be moved already. Everything is hidden first, so the previous bus and
// panel need not be remembered.
void BusSelectionPane::show_current() {
    DisableBuses();
    faults_.show_element(*this, &BusSelectionPane::buses, static_cast<std::size_t>(currentIndex), true);
    faults_.show_element(*this, &BusSelectionPane::busSpecs, static_cast<std::size_t>(currentIndex), true);
    apply_button_rule();
    BusStatus* status = current_status();
    engine::Text* price = faults_.component(*this, &BusSelectionPane::busPrice);
    if (status && price) price->text = std::to_string(status->busPrice);
}

void BusSelectionPane::DisableBuses() {
    // The bus count drives both lists, so a panel past the last bus is not touched.
    for (std::size_t i = 0; i < buses.size(); ++i) {
        faults_.show_element(*this, &BusSelectionPane::buses, i, false);
        faults_.show_element(*this, &BusSelectionPane::busSpecs, i, false);
    }
}

void BusSelectionPane::OnBuyBus() {
    BusStatus* status = current_status();
    if (!status || !status->isLocked) return;
    engine::Store& store = runtime().store();
    const std::int32_t balance = store.get_int(keys::rewarded_coins);
    // A balance equal to the price is enough: 500 coins buy a bus at 500, while 499 open necPanel
    // and leave the store as it was.
    if (balance < status->busPrice) {
        faults_.show(*this, &BusSelectionPane::necPanel, true);
        return;
    }
    progress::buy_bus(store, currentIndex, status->busPrice);
    faults_.show(*this, &BusSelectionPane::buyBtn, false);
    faults_.show(*this, &BusSelectionPane::playBtn, true);
}

void BusSelectionPane::OnCloseNecPanel() { faults_.show(*this, &BusSelectionPane::necPanel, false); }

// Saved under another key than the one on_start reads, so choosing a bus does not move the
// garage's opening position.
void BusSelectionPane::OnSelectBus() { runtime().store().set_int(keys::bus_no, currentIndex); }

void BusSelectionPane::apply_button_rule() {
    BusStatus* status = current_status();
    // Without a status both buttons keep their last state.
    if (!status) return;
    faults_.show(*this, &BusSelectionPane::buyBtn, status->isLocked);
    faults_.show(*this, &BusSelectionPane::playBtn, !status->isLocked);
}

// Looked up anew on each call; null when the position has no element, the reference is empty or
// the bus lacks the component, so callers must check.
BusStatus* BusSelectionPane::current_status() {
    const engine::ObjectRef* ref =
        faults_.element(*this, &BusSelectionPane::buses, static_cast<std::size_t>(currentIndex));
    if (!ref) return nullptr;
    engine::Object* bus = ref->get();
    BusStatus* status = bus ? bus->get<BusStatus>() : nullptr;
    if (!status)
        faults_.element_fault(*this, &BusSelectionPane::buses, static_cast<std::size_t>(currentIndex),
                              "has no BusStatus");
    return status;
}

void BusSelectionPane::describe(engine::Describer<BusSelectionPane>& d) {
    d.field("buses", &BusSelectionPane::buses);
    d.field("busSpecs", &BusSelectionPane::busSpecs);
    d.field("buyBtn", &BusSelectionPane::buyBtn);
    d.field("playBtn", &BusSelectionPane::playBtn);
    d.field("necPanel", &BusSelectionPane::necPanel);
    d.field("busPrice", &BusSelectionPane::busPrice);
    d.field("currentIndex", &BusSelectionPane::currentIndex);
    d.method("OnNextButtonClick", &BusSelectionPane::OnNextButtonClick);
    d.method("OnBackButtonClick", &BusSelectionPane::OnBackButtonClick);
    d.method("DisableBuses", &BusSelectionPane::DisableBuses);
    d.method("OnBuyBus", &BusSelectionPane::OnBuyBus);
    d.method("OnCloseNecPanel", &BusSelectionPane::OnCloseNecPanel);
    d.method("OnSelectBus", &BusSelectionPane::OnSelectBus);
}

}  // namespace game
