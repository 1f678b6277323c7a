#pragma once
// The view from the driver's seat: the camera sits on the bus's seat point
// and looks where it looks, and the bus's dashboard shows while it does.
// The seat and the dashboard are children of every bus, found by name on
// the bus tagged "Player" (whichever bus the level uses).
#include <string>

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"

namespace game {

class DriverSeatView : public engine::Component {
public:
    std::string seat = "DriverSeat";
    std::string dashboard = "Dashboard";
    // The dashboard is an arm's length away: the usual near plane would cut it.
    float near_clip = 0.05f;

    void on_enable() override;
    void on_disable() override;
    void on_after_frame() override;

    static void describe(engine::Describer<DriverSeatView>& d);

private:
    engine::Object* bus_child(const std::string& name);
    void show_dashboard(bool shown);

    engine::ObjectRef shown_dashboard_;
    float saved_near_clip_ = -1.0f;
    bool reported_ = false;
};

}  // namespace game
