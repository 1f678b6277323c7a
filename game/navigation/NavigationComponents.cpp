/*
 * Ties each navigation component type to a string name in the registry. The name is given apart
 * from the C++ type, so a class can be renamed while its string stays.
 */
#include "game/navigation/NavigationComponents.h"

#include "engine/content/Registry.h"
#include "game/navigation/Compass.h"
#include "game/navigation/GoalMarker.h"
#include "game/navigation/LevelMapSwitch.h"
#include "game/navigation/MinimapTurnButton.h"
#include "game/navigation/QuestMarker.h"

namespace game {

void register_navigation_components(engine::Registry& r) {
    r.add<Compass>("Compass");
    r.add<QuestMarker>("QuestMarker");
    r.add<GoalMarker>("GoalMarker");
    r.add<MinimapTurnButton>("MinimapTurnButton");
    r.add<LevelMapSwitch>("LevelMapSwitch");
}

}  // namespace game
