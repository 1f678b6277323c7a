/*
 * Sets up one run of the game around a store and takes it down again, answers named read-outs, and
 * finds out from the log why a scene did not load. The constructor adds the input system before
 * the upkeep system and creates the physics world last; the destructor undoes these steps in
 * reverse.
 */
#include "app/Session.h"

#include "app/App.h"
#include "engine/content/Registry.h"

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/vehicle/ControlSettings.h"

namespace app {

bool ScenarioProbes::read(const std::string& name, double& out) const {
    auto it = probes_.find(name);
    if (it == probes_.end() || !it->second) return false;
    out = it->second();
    return true;
}

Session::Session(std::unique_ptr<engine::Store> store)
    : store_(std::move(store)),
      runtime_(std::make_unique<engine::Runtime>(*store_)),
      log_start_(runtime_->services().log().total_written()) {
    register_all_components(engine::Registry::of(*runtime_));
    runtime_->add_system(&input_);
    runtime_->add_system(&upkeep_);
    physics_ = std::make_unique<engine::PhysicsWorld>(*runtime_);
    probes_.set("master-volume", [this] { return static_cast<double>(engine::Audio::of(*runtime_).master_volume()); });
    probes_.set("control-mode", [this] { return static_cast<double>(engine::ControlSettings::of(*runtime_).mode); });
}

// input_ and upkeep_ are declared after runtime_, so by default they would be destroyed while the
// runtime still held pointers to them. Hence they are removed and the runtime is reset here first.
Session::~Session() {
    physics_.reset();
    runtime_->remove_system(&upkeep_);
    runtime_->remove_system(&input_);
    runtime_.reset();
}

bool Session::load_now(int index, std::string& error) {
    const std::uint64_t before = runtime_->services().log().total_written();
    if (runtime_->load_now(index)) return true;
    // The runtime reports why in the log; take the reason from its line.
    const auto& lines = runtime_->services().log().lines();
    const std::uint64_t first_kept = runtime_->services().log().total_written() - lines.size();
    const std::string prefix = "CORE: cannot load scene " + std::to_string(index) + ": ";
    error = "scene " + std::to_string(index) + " cannot be built";
    // Starts at the first line written by this load, or at the oldest one kept; the last matching
    // line wins.
    for (std::size_t i = before > first_kept ? static_cast<std::size_t>(before - first_kept) : 0; i < lines.size(); ++i)
        if (lines[i].text.compare(0, prefix.size(), prefix) == 0) error = lines[i].text.substr(prefix.size());
    return false;
}

}  // namespace app
