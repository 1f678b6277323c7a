#pragma once
// Drives its object along waypoints through its own tween, turning it to
// face the way it goes.
//
// The tween and the component's enabled flag are independent: disabling the
// mover neither pauses a playing tween nor keeps the object still, and
// enabling it does not resume a paused one; only tween().play() and
// tween().pause() do. The enabled flag only decides when start work runs
// (a mover disabled in the scene starts its tween the first time it is
// enabled, when play_on_start is set). Traffic code switches the flag and
// the tween separately and relies on exactly this.
//
// A playing tween advances once per frame by the scaled frame time, after
// the per-frame hooks, for as long as the object is active, from the frame
// after it began: the runtime's one pass over all driven movers drives it,
// where the routines run. It keeps being driven while the component is
// disabled and stops when the object is hidden. Showing the object again
// carries on when the mover is enabled or when play() is called.
#include <vector>

#include "engine/content/ReadOutField.h"
#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/path/PathTween.h"

namespace engine {

struct PathDrive;

class PathMover : public Component {
public:
    // The settings, read with the tween's state every frame (the members are
    // laid out so that a frame's step reads few lines of memory).
    float speed = 5.0f;
    PathLoop loop = PathLoop::loop;
    PathEase ease = PathEase::linear;
    bool face_path = true;      // yaw follows the direction of travel
    bool play_on_start = true;  // start the tween from the first point at start

private:
    friend struct PathDrive;
    // In the runtime's pass of driven movers, at drive_index_ of drive_
    // (drive_ is cleared when the pass lets go of this mover, or goes).
    bool driven_ = false;
    bool built_ = false;
    bool placed_ = false;
    bool built_closed_ = false;
    // The heading last given to the object, the local rotation it left there
    // and the parent's rotation at the time.
    bool faced_set_ = false;
    PathDrive* drive_ = nullptr;
    Vec3 faced_direction_{0.0f};
    Quat faced_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Quat faced_parent_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    PathTween tween_;
    std::size_t drive_index_ = 0;

public:
    // The path: the waypoint objects' world positions (read when the path
    // is built), followed by the world points.
    std::vector<ObjectRef> waypoints;
    std::vector<Vec3> points;
    // A position the traffic code keeps per mover (where a halted car
    // stands); the mover itself never reads it.
    Vec3 stop_position{0.0f};
    ReadOut<bool> tween_playing;

    PathMover();
    ~PathMover() override;
    PathMover(const PathMover&) = delete;
    PathMover& operator=(const PathMover&) = delete;
    PathTween& tween() { return tween_; }
    const PathTween& tween() const { return tween_; }

    // Reads the waypoints again, keeping the tween's place; false (logged)
    // when fewer than two distinct points remain.
    bool rebuild_path();
    // Moves the tween by dt and puts the object where it now is.
    void advance(float dt);
    // Puts the object at the tween's pose.
    void place();

    void on_enable() override;
    void on_start() override;
    static void describe(Describer<PathMover>& d);

private:
    void begin_driving();
    void keep_driven();
    void sync_settings();
    void place_synced();
    void play_tween() { tween_.play(); }
    void pause_tween() { tween_.pause(); }
};

}  // namespace engine
