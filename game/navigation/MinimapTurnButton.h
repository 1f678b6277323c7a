#pragma once
// The settings button that chooses whether the minimap turns with the bus
// or keeps north up. The choice is saved (engine::MinimapController's key,
// "minimapRotates") and taken at once by every map of the scene; the
// button's own text says what the map does now.
#include <string>

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/ui/Ui.h"

namespace game {

class MinimapTurnButton : public engine::Component {
public:
    engine::CompRef<engine::Text> label;
    std::string turns_text = "Map: turns";
    std::string north_up_text = "Map: north up";

    // What the map does now: the scene's map if there is one, else the
    // saved choice, else turning.
    bool turns() const;
    void OnClickMinimapTurn();

    void on_start() override;
    static void describe(engine::Describer<MinimapTurnButton>& d);

private:
    void show();
};

}  // namespace game
