#include "engine/path/PathMover.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

// The movers of a runtime that are being driven, in the order they began;
// advanced in one pass a frame instead of a routine each. An entry holds the
// mover and its object themselves, not handles: a mover that goes away
// takes itself off (and the pass lets go of every mover it still holds when
// it goes first), so the pass reads no handle table.
struct PathDrive {
    struct Entry {
        PathMover* mover = nullptr;
        Object* object = nullptr;
        std::uint64_t since = 0;  // the frame in which it began: it moves from the next
    };
    std::vector<Entry> driven;
    bool registered = false;

    PathDrive() = default;
    PathDrive(const PathDrive&) = delete;
    PathDrive& operator=(const PathDrive&) = delete;
    ~PathDrive() {
        for (const Entry& e : driven)
            if (e.mover) e.mover->drive_ = nullptr;
    }

    static PathDrive& of(Runtime& runtime) {
        auto& drive = runtime.services().get<PathDrive>();
        if (!drive.registered) {
            drive.registered = true;
            runtime.add_routine_pass(&drive, [&drive, &runtime] { drive.run(runtime); });
        }
        return drive;
    }

    void add(PathMover& mover, std::uint64_t frame) {
        mover.drive_ = this;
        mover.drive_index_ = driven.size();
        driven.push_back({&mover, &mover.object(), frame});
    }

    // The mover is going away.
    void forget(PathMover& mover) {
        driven[mover.drive_index_].mover = nullptr;
        mover.drive_ = nullptr;
    }

    void run(Runtime& runtime) {
        const std::uint64_t frame = runtime.clock().frame;
        const float dt = runtime.dt();
        // Index loop over those there at the start: advancing one may begin
        // driving another, which waits for the next frame as it did before.
        const std::size_t count = driven.size();
        bool dropped = false;
        for (std::size_t i = 0; i < count; ++i) {
            if (i + kAhead < count) fetch_early(driven[i + kAhead]);
            Entry& e = driven[i];
            PathMover* mover = e.mover;
            if (!mover) {
                dropped = true;
                continue;
            }
            const bool due = e.since < frame;
            if (!e.object->active() || (due && !mover->tween_.is_playing())) {
                mover->driven_ = false;
                mover->drive_ = nullptr;
                e.mover = nullptr;
                dropped = true;
                continue;
            }
            if (due) mover->advance(dt);
        }
        if (dropped) compact();
    }

    // The movers and objects lie all over memory: the pass asks for those a
    // few entries on while it works on this one, so they are at hand in turn.
    static constexpr std::size_t kAhead = 4;
    static void fetch_early(const Entry& e) {
#if defined(__GNUC__) || defined(__clang__)
        if (!e.mover) return;
        const char* mover = reinterpret_cast<const char*>(e.mover);
        const char* object = reinterpret_cast<const char*>(e.object);
        for (std::size_t at = 0; at < sizeof(PathMover) && at < kMoverBytes; at += 64) __builtin_prefetch(mover + at);
        __builtin_prefetch(object);
        __builtin_prefetch(object + 64);
#else
        (void)e;
#endif
    }
    // What a step reads of a mover: its settings, state and tween come first.
    static constexpr std::size_t kMoverBytes = 256;

    void compact() {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < driven.size(); ++i) {
            if (!driven[i].mover) continue;
            driven[kept] = driven[i];
            driven[kept].mover->drive_index_ = kept;
            ++kept;
        }
        driven.resize(kept);
    }
};

PathMover::~PathMover() {
    if (drive_) drive_->forget(*this);
}

PathMover::PathMover() {
    tween_.on_state_change = [this] {
        tween_playing.value = tween_.is_playing();
        // Before the object is live, on_enable picks a playing tween up.
        if (tween_.is_playing() && created()) begin_driving();
    };
}

void PathMover::begin_driving() {
    if (!built_) rebuild_path();
    // A fresh tween starts at the first point, not wherever the object stood.
    if (!placed_) place();
    keep_driven();
}

bool PathMover::rebuild_path() {
    // Set even when the build fails, so an unusable path is not rebuilt and logged again at each
    // start.
    built_ = true;
    built_closed_ = loop == PathLoop::loop;
    std::vector<Vec3> all;
    for (std::size_t i = 0; i < waypoints.size(); ++i) {
        if (const Object* w = waypoints[i].get())
            all.push_back(w->position());
        else
            Log::error("PATH: '" + object().path() + "' waypoint " + std::to_string(i) + " is missing");
    }
    all.insert(all.end(), points.begin(), points.end());
    tween_.shape.set_points(all, built_closed_);
    if (tween_.shape.usable()) return true;
    Log::warning("PATH: '" + object().path() + "' needs two waypoints apart; it stays where it is");
    return false;
}

void PathMover::sync_settings() {
    tween_.speed = speed;
    tween_.ease = ease;
    tween_.loop = loop;
    // Only a "loop" path runs back from its last point to its first.
    if (built_ && built_closed_ != (loop == PathLoop::loop)) rebuild_path();
}

void PathMover::place() {
    sync_settings();
    place_synced();
}

void PathMover::place_synced() {
    if (!tween_.shape.usable()) return;
    placed_ = true;
    const PathPose pose = tween_.pose();
    object().set_position(pose.position);
    const Vec3 flat{pose.direction.x, 0.0f, pose.direction.z};
    if (!face_path || !(glm::length(flat) > 1e-6f)) return;
    // Along a straight leg the heading stays as it was: turning the object
    // again (through its Euler angles) would only find the same rotation.
    // Anything else that turned it since is undone as before.
    // Its own rotation and its parent's, which are at hand, rather than the
    // world rotation, which would have to be worked out again after the move.
    const Object& o = object();
    const Quat parent_rotation = o.parent() ? o.parent()->rotation() : identity_rotation();
    if (faced_set_ && flat == faced_direction_ && o.local_rotation() == faced_rotation_ &&
        parent_rotation == faced_parent_rotation_)
        return;
    object().set_yaw(yaw_of_direction(flat));
    faced_set_ = true;
    faced_direction_ = flat;
    faced_rotation_ = o.local_rotation();
    faced_parent_rotation_ = parent_rotation;
}

void PathMover::advance(float dt) {
    sync_settings();
    // Advancing changes no setting, so the placing needs no second sync.
    if (tween_.advance(dt)) place_synced();
}

void PathMover::keep_driven() {
    if (driven_ || !object().active()) return;
    driven_ = true;
    PathDrive::of(runtime()).add(*this, runtime().clock().frame);
}

void PathMover::on_enable() {
    if (tween_.is_playing()) begin_driving();
}

void PathMover::on_start() {
    if (!built_) rebuild_path();
    // play() starts the driving through the state callback, which is why nothing else is called
    // here.
    if (play_on_start && !tween_.is_playing()) tween_.play();
}

void PathMover::describe(Describer<PathMover>& d) {
    d.field("waypoints", &PathMover::waypoints);
    d.field("points", &PathMover::points);
    d.field("speed", &PathMover::speed);
    d.field("loop", &PathMover::loop);
    d.field("ease", &PathMover::ease);
    d.field("face_path", &PathMover::face_path);
    d.field("play_on_start", &PathMover::play_on_start);
    d.field("stop_position", &PathMover::stop_position);
    d.field("tween_playing", &PathMover::tween_playing);
    d.method("play", &PathMover::play_tween);
    d.method("pause", &PathMover::pause_tween);
}

}  // namespace engine
