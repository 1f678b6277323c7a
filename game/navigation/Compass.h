#pragma once
// The compass strip of the driving screen: its texture window slides with
// the bus's heading (a repeating 360-degree band, so window x = yaw / 360),
// and each quest marker's icon sits on the strip at the goal's angle from
// the bus's heading, compassUnit interface units per degree: centred
// straight ahead, to the right for a goal on the right, half the strip to
// the right for one straight behind. The bus is found one second after the
// scene starts, once, by its tag; until then nothing moves.
#include <vector>

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/ui/Ui.h"
#include "game/navigation/QuestMarker.h"
#include "game/state/ConfigFaults.h"

namespace game {

class Compass : public engine::Component {
public:
    engine::CompRef<engine::RawImage> compass;
    engine::ObjectRef player;
    engine::TemplateRef iconPrefab;
    float compassUnit = 0.0f;
    std::vector<engine::CompRef<QuestMarker>> questMarkers;
    engine::CompRef<QuestMarker> one;

    void FindPlayer();
    // Puts a copy of the icon template on the strip for this marker; markers
    // are never taken off again.
    void AddQusetMarker(QuestMarker* marker);
    // The icon's offset from its anchor on the strip, in interface units.
    engine::Vec2 GetPosOnCompass(const QuestMarker& questMarker) const;

    void on_start() override;
    void on_frame() override;
    static void describe(engine::Describer<Compass>& d);

private:
    float strip_width() const;

    ConfigFaults faults_{"COMPASS"};
};

}  // namespace game
