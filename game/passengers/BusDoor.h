#pragma once
// The bus's passenger door: a leaf that slides open along the body while
// passengers board or alight, and shut again before the bus drives on.
// Whoever runs a boarding or an alighting opens and closes it; the door
// itself only moves the leaf, so it costs nothing while it stands still.
#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace game {

class BusDoor : public engine::Component {
public:
    // The moving leaf; its place in the scene is the shut position.
    engine::ObjectRef leaf;
    // The spot on the pavement just outside the doorway, where passengers step off.
    engine::ObjectRef step;
    // Where the open leaf stands, from the shut one, in the bus's own axes.
    engine::Vec3 slide{0.0f, 0.0f, -0.95f};
    // Time to open or to shut, in game seconds.
    float seconds = 0.5f;
    // Read-outs: the leaf's travel (0 shut, 1 open) and where it is going.
    float opening = 0.0f;
    bool is_open = false;

    void open() { move_to(true); }
    void close() { move_to(false); }

    // The door of the bus `o` belongs to (on it or on one of its parents), or nullptr.
    static BusDoor* of(engine::Object* o);

    void on_created() override;
    void on_enable() override { resume(); }
    void on_disable() override;

    static void describe(engine::Describer<BusDoor>& d);

private:
    void move_to(bool open);
    void resume();
    engine::Routine swing();
    void place_leaf();

    engine::Vec3 shut_{0.0f};
    engine::RoutineId swing_{};
    bool swinging_ = false;
};

}  // namespace game
