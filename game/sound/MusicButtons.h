#pragma once
// The level's two music buttons at the start: only the one that changes
// the setting shows (music on: the off button; otherwise the on button, as
// the music then stays silent). The controller's handlers swap them after.
#include "engine/content/Reflection.h"
#include "engine/core/Component.h"

namespace game {

class GamePlayPickDrop;

class MusicButtons : public engine::Component {
public:
    engine::CompRef<GamePlayPickDrop> level;

    void on_start() override;
    static void describe(engine::Describer<MusicButtons>& d);
};

}  // namespace game
