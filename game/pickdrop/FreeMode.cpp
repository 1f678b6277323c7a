/*
 * Two things run side by side here: on_frame drains the tank and fails the game when it is empty,
 * and GenerateNextPoint moves the course to its next stage, called by GamePlayPickDrop after a
 * delivery. firstLevel is the index of the current stage. The two refill handlers both release the
 * bus and close the panel, but just one fills the tank.
 */
#include "game/pickdrop/FreeMode.h"

#include "engine/core/Runtime.h"
#include "engine/minimap/MinimapMarker.h"
#include "engine/physics/RigidBody.h"
#include "game/passengers/pickAndDropMainScript.h"
#include "game/pickdrop/GamePlayPickDrop.h"
#include "game/state/SceneRefs.h"

namespace game {

namespace {

constexpr float kFullTank = 100.0f;

// Accepts null, so callers can pass a child that may not exist.
void show_first_marker(engine::Object* root, bool shown) {
    if (!root) return;
    if (auto* marker = root->get_in_children<engine::MinimapMarker>(true)) marker->isActive = shown;
}

}  // namespace

// Null for an index outside the list as well as for an empty entry, so callers need one check.
engine::Object* FreeMode::stage(std::int32_t index) const {
    if (index < 0 || index >= static_cast<std::int32_t>(levels.size())) return nullptr;
    return levels[static_cast<std::size_t>(index)].get();
}

void FreeMode::on_start() {
    firstLevel = 0;
    isGameOver = false;
    if (engine::Object* first = stage(0))
        first->set_active(true);
    else
        faults_.field(*this, &FreeMode::levels, "has no first stage");
}

void FreeMode::on_frame() {
    // Per second of game time: at 0.5, a full tank of 100 lasts 200 seconds.
    petroltank -= petrolDecrement * runtime().dt();
    if (engine::Image* bar = petrolBar.get()) bar->set_fill_amount(petroltank / kFullTank);
    // The flag makes this happen once; the tank stays at or below zero on later frames and would
    // call the controller each time.
    if (petroltank <= 0.0f && !isGameOver) {
        isGameOver = true;
        if (auto* controller = find_component<GamePlayPickDrop>())
            controller->GameFailFunctionality();
        else
            faults_.scene(*this, "no GamePlayPickDrop in the scene");
    }
}

// Finds the bus by its pickAndDropMainScript and lifts the freeze on its body; the kinematic flag
// is not touched.
void FreeMode::release_bus() {
    auto* bus = find_component<pickAndDropMainScript>();
    if (auto* body = bus ? refs::body_of(&bus->object()) : nullptr)
        body->freeze_all(false);
    else
        faults_.scene(*this, "no bus with a pickAndDropMainScript and a RigidBody to release");
}

void FreeMode::OnRefillFuleTank() {
    release_bus();
    refs::set_shown(refillPanel, false);
    petroltank = kFullTank;
}

void FreeMode::OnCancleRefill() {
    release_bus();
    refs::set_shown(refillPanel, false);
}

void FreeMode::GenerateNextPoint() {
    if (levels.empty()) {
        faults_.field(*this, &FreeMode::levels, "is empty");
        return;
    }
    // The markers of the first two children are switched off before the stage itself, so neither
    // stays lit for a finished stage.
    if (engine::Object* current = stage(firstLevel)) {
        show_first_marker(current->child(0), false);
        show_first_marker(current->child(1), false);
        current->set_active(false);
    }
    // With three stages, 2 is followed by 0, and an index outside the list also goes back to 0.
    // With a single stage, the same one is hidden and shown again.
    const bool last = firstLevel < 0 || firstLevel >= static_cast<std::int32_t>(levels.size()) - 1;
    firstLevel = last ? 0 : firstLevel + 1;
    if (engine::Object* next = stage(firstLevel)) {
        next->set_active(true);
        show_first_marker(next, true);
    }
}

void FreeMode::describe(engine::Describer<FreeMode>& d) {
    d.field("petrolBar", &FreeMode::petrolBar);
    d.field("petroltank", &FreeMode::petroltank);
    d.field("petrolDecrement", &FreeMode::petrolDecrement);
    d.field("refillPanel", &FreeMode::refillPanel);
    d.field("levels", &FreeMode::levels);
    d.field("firstLevel", &FreeMode::firstLevel);
    d.field("isGameOver", &FreeMode::isGameOver);
    d.method("OnRefillFuleTank", &FreeMode::OnRefillFuleTank);
    d.method("OnCancleRefill", &FreeMode::OnCancleRefill);
    d.method("GenerateNextPoint", &FreeMode::GenerateNextPoint);
}

}  // namespace game
