#pragma once
// Boot scene component with the short delay: moves on to the main menu
// half a second of scaled time after the scene starts.
#include "engine/content/Reflection.h"
#include "engine/core/Component.h"

namespace game {

class Loadingscreen : public engine::Component {
public:
    void on_start() override;
    void laodnewScene();

    static void describe(engine::Describer<Loadingscreen>& d);
};

}  // namespace game
