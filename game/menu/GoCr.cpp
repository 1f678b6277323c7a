/*
 * Plays a chain of timed steps in which each step shows one picture and schedules the next by
 * name; the strings given to invoke match those registered in describe.
 */
#include "game/menu/GoCr.h"

namespace game {

namespace {
constexpr std::size_t kImages = 4;
}  // namespace

void GoCr::on_start() {
    show_only(0);
    invoke("Image3", kStepSeconds);
}

void GoCr::Image3() {
    show_only(1);
    invoke("Image2", kStepSeconds);
}

void GoCr::Image2() {
    show_only(2);
    invoke("Image1", kStepSeconds);
}

void GoCr::Image1() {
    show_only(3);
    invoke("Image0", kStepSeconds);
}

// Reached after four waits of 2 seconds, 8 in all.
void GoCr::Image0() {
    faults_.show(*this, &GoCr::uibut, true);
    object().set_active(false);
}

void GoCr::show_only(std::size_t shown) {
    // Sets all four elements each time, so showing picture 2 also hides 0, 1 and 3.
    for (std::size_t i = 0; i < kImages; ++i) faults_.show_element(*this, &GoCr::gopanelk, i, i == shown);
}

void GoCr::describe(engine::Describer<GoCr>& d) {
    d.field("gopanelk", &GoCr::gopanelk);
    d.field("uibut", &GoCr::uibut);
    d.method("Image3", &GoCr::Image3);
    d.method("Image2", &GoCr::Image2);
    d.method("Image1", &GoCr::Image1);
    d.method("Image0", &GoCr::Image0);
}

}  // namespace game
