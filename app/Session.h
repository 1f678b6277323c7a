#pragma once
// One run of the game: the saved store, the runtime with its build list,
// its systems (input, physics) and the read-outs that scenarios check.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/store/Store.h"
#include "engine/store/StoreUpkeep.h"

namespace app {

// Named read-outs ("master-volume", "control-mode") that the modules owning
// those settings install; a scenario that checks a missing one fails with
// "not available yet".
class ScenarioProbes {
public:
    void set(const std::string& name, std::function<double()> read) { probes_[name] = std::move(read); }
    void remove(const std::string& name) { probes_.erase(name); }
    // False when nothing reads `name`.
    bool read(const std::string& name, double& out) const;

private:
    std::map<std::string, std::function<double()>> probes_;
};

class Session {
public:
    explicit Session(std::unique_ptr<engine::Store> store);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    engine::Store& store() { return *store_; }
    engine::Runtime& runtime() { return *runtime_; }
    ScenarioProbes& probes() { return probes_; }
    engine::PhysicsWorld& physics() { return *physics_; }

    // Runtime::load_now with the reason for a failure.
    bool load_now(int index, std::string& error);
    // Log line number (of the runtime's log) at which the session began.
    std::uint64_t log_start() const { return log_start_; }

private:
    std::unique_ptr<engine::Store> store_;
    std::unique_ptr<engine::Runtime> runtime_;
    engine::StoreUpkeep upkeep_{*store_};
    // Input first: its frame work comes before everything else.
    engine::InputSystem input_;
    std::unique_ptr<engine::PhysicsWorld> physics_;
    ScenarioProbes probes_;
    std::uint64_t log_start_ = 0;
};

}  // namespace app
