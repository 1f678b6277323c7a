#pragma once
// The parking-progress display of a stop or the finish point: while the bus
// is held for its wait, a bar fills up and a counter shows the whole seconds
// left. The stop or finish point shows and hides the display's object; each
// showing starts the count from the beginning.
#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/ui/Ui.h"

namespace game {

class ParkingProgressDisplay : public engine::Component {
public:
    // The length of the wait the display stands for.
    float seconds = 5.0f;
    engine::CompRef<engine::Image> bar;
    engine::CompRef<engine::Text> count_text;
    // The finish point never hides its display: with this set it hides itself once full.
    bool hide_when_full = false;
    // Scaled time since the display was shown.
    float elapsed = 0.0f;

    void on_enable() override;
    void on_frame() override;

    static void describe(engine::Describer<ParkingProgressDisplay>& d);

private:
    void refresh();
};

}  // namespace game
