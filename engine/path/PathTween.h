#pragma once
// A waypoint path and the tween that runs along it. The tween knows nothing
// of objects or frames: it is told how much time passed and answers where
// on the path it is and which way it faces (PathMover puts an object there).
#include <functional>
#include <string>
#include <vector>

#include "engine/content/Reflection.h"
#include "engine/core/Math.h"

namespace engine {

// What happens at the end of the path: stop there, drive on round a closed
// path back to the first point, jump back to the first point, or turn round.
enum class PathLoop { once, loop, restart, ping_pong };
// How the speed is shaped over one run of the path (not per segment).
enum class PathEase { linear, ease_in, ease_out, ease_in_out };

const char* path_loop_name(PathLoop loop);
const char* path_ease_name(PathEase ease);
bool parse_path_loop(const std::string& name, PathLoop& out);
bool parse_path_ease(const std::string& name, PathEase& out);
// u in [0, 1] to eased [0, 1]; ease(0) = 0 and ease(1) = 1.
float apply_ease(PathEase ease, float u);

template <>
struct FieldTraits<PathLoop> {
    static void describe(FieldInfo& f) { f.kind = FieldKind::string; }
    static Value get(const PathLoop& v) { return std::string(path_loop_name(v)); }
    static bool set(PathLoop& v, const Value& in, std::string& error);
};
template <>
struct FieldTraits<PathEase> {
    static void describe(FieldInfo& f) { f.kind = FieldKind::string; }
    static Value get(const PathEase& v) { return std::string(path_ease_name(v)); }
    static bool set(PathEase& v, const Value& in, std::string& error);
};

// A polyline measured by distance from its first point.
class PathShape {
public:
    // Points closer than a millimetre to the one before are dropped; a
    // closed path gets a last segment back to the first point.
    void set_points(const std::vector<Vec3>& points, bool closed);
    // Two or more distinct points.
    bool usable() const { return points_.size() >= 2; }
    float length() const { return length_; }
    const std::vector<Vec3>& points() const { return points_; }

    Vec3 position_at(float distance) const;
    // Unit direction of the segment at that distance, pointing to greater
    // distances; at a waypoint, the segment that travel in that sense enters.
    Vec3 direction_at(float distance, bool forward) const;
    // Both at once, finding the segment once where the two share it.
    void place_at(float distance, bool forward, Vec3& position, Vec3& direction) const;

private:
    std::size_t segment_at(float distance, bool forward) const;
    // Whether segment i is the one segment_at would find.
    bool segment_holds(std::size_t i, float distance, bool forward) const;
    // Copies the numbers of segment i next to the shape's other hot state.
    void keep_segment(std::size_t i) const;

    // What a tween moving along the path reads every frame, kept together
    // in the shape itself rather than in three lists elsewhere: the length
    // and the segment the last placing found, its bounds, its first point,
    // its step to the next point and its direction. The same numbers the
    // lists give, so the arithmetic is unchanged.
    float length_ = 0.0f;
    mutable bool kept_ = false;
    mutable bool kept_last_ = false;  // the path's last segment
    mutable std::size_t kept_index_ = 0;
    mutable float kept_start_ = 0.0f;
    mutable float kept_end_ = 0.0f;
    mutable float kept_span_ = 0.0f;
    mutable Vec3 kept_from_{0.0f};
    mutable Vec3 kept_step_{0.0f};
    mutable Vec3 kept_direction_{0.0f};

    std::vector<Vec3> points_;
    std::vector<float> cumulative_;  // distance of each point from the first
    std::vector<Vec3> directions_;   // of each segment, normalised once
    // The segment found last: a tween moves on a little each frame, so the
    // next answer is almost always this segment or the one after it.
    mutable std::size_t last_segment_ = 0;
};

struct PathPose {
    Vec3 position{0.0f};
    Vec3 direction = kForward;  // direction of travel
};

class PathTween {
public:
    float speed = 5.0f;  // world units per second along the path (before easing)
    PathLoop loop = PathLoop::loop;
    PathEase ease = PathEase::linear;

private:
    // Next to the settings: a frame's advance reads them all together.
    // 0..1 along the path; ping-pong uses 1..2 for the way back.
    float phase_ = 0.0f;
    int runs_ = 0;
    bool playing_ = false;
    bool complete_ = false;

public:
    PathShape shape;

    // Continues from where it is; a tween that ran to the end of a "once"
    // path starts over.
    void play();
    // Halts where it is.
    void pause();
    bool is_playing() const { return playing_; }
    // A "once" tween that reached the end.
    bool is_complete() const { return complete_; }
    // Back to the first point, playing or not.
    void rewind();

    // Moves on by dt seconds; false when it did not move (paused, dt 0,
    // no usable path or no positive speed).
    bool advance(float dt);
    PathPose pose() const;
    // Position in the current run, 0..1 before easing; runs completed.
    float run_fraction() const;
    int runs() const { return runs_ + (going_back() ? 1 : 0); }
    bool going_back() const { return loop == PathLoop::ping_pong && phase_ >= 1.0f; }

    // Called after play() and pause(), so the owner can keep the tween driven.
    std::function<void()> on_state_change;

private:
    void changed() {
        if (on_state_change) on_state_change();
    }
};

}  // namespace engine
