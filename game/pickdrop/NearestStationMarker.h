#pragma once
// Of the fuel stations, only the one nearest the bus shows on the minimap,
// so the map shows where to go next and where to refuel, nothing more.
#include <vector>

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"

namespace game {

class NearestStationMarker : public engine::Component {
public:
    std::vector<engine::ObjectRef> stations;

    // The station whose marker is shown, or nullptr before the bus is found.
    engine::Object* nearest() const { return shown_.get(); }

    void on_frame() override;

    static void describe(engine::Describer<NearestStationMarker>& d);

private:
    engine::Object* bus();
    void show_only(engine::Object* station);

    engine::ObjectRef bus_;
    engine::ObjectRef shown_;
    bool first_ = true;
};

}  // namespace game
