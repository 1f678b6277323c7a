/*
 * Measures a polyline by distance and moves a phase along it over time. set_points builds the
 * lists, and later queries turn a distance into a segment, trying the last one found before
 * searching. PathTween::advance adds time to a phase counted in runs of the path; pose eases it,
 * scales it by the length and asks the shape for position and direction. Even the const queries
 * write the remembered segment, so calls on one shape must not overlap between threads.
 */
#include "engine/path/PathTween.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kMinGap = 1e-3f;

struct LoopName {
    PathLoop loop;
    const char* name;
};
constexpr LoopName kLoops[] = {
    {PathLoop::once, "once"},
    {PathLoop::loop, "loop"},
    {PathLoop::restart, "restart"},
    {PathLoop::ping_pong, "ping_pong"},
};
struct EaseName {
    PathEase ease;
    const char* name;
};
constexpr EaseName kEases[] = {
    {PathEase::linear, "linear"},
    {PathEase::ease_in, "ease_in"},
    {PathEase::ease_out, "ease_out"},
    {PathEase::ease_in_out, "ease_in_out"},
};

template <class Table>
std::string names_of(const Table& table) {
    std::string out;
    for (const auto& entry : table) out += std::string(out.empty() ? "" : ", ") + entry.name;
    return out;
}
}  // namespace

const char* path_loop_name(PathLoop loop) {
    for (const auto& e : kLoops)
        if (e.loop == loop) return e.name;
    return "?";
}
const char* path_ease_name(PathEase ease) {
    for (const auto& e : kEases)
        if (e.ease == ease) return e.name;
    return "?";
}
bool parse_path_loop(const std::string& name, PathLoop& out) {
    for (const auto& e : kLoops)
        if (name == e.name) {
            out = e.loop;
            return true;
        }
    return false;
}
bool parse_path_ease(const std::string& name, PathEase& out) {
    for (const auto& e : kEases)
        if (name == e.name) {
            out = e.ease;
            return true;
        }
    return false;
}

// A value that is not a string leaves s null and ends in the same error as an unknown name; v is
// untouched in both cases.
bool FieldTraits<PathLoop>::set(PathLoop& v, const Value& in, std::string& error) {
    const std::string* s = in.as<std::string>();
    if (s && parse_path_loop(*s, v)) return true;
    error = "expected one of " + names_of(kLoops) + ", got " + in.describe();
    return false;
}
bool FieldTraits<PathEase>::set(PathEase& v, const Value& in, std::string& error) {
    const std::string* s = in.as<std::string>();
    if (s && parse_path_ease(*s, v)) return true;
    error = "expected one of " + names_of(kEases) + ", got " + in.describe();
    return false;
}

float apply_ease(PathEase ease, float u) {
    u = std::clamp(u, 0.0f, 1.0f);
    switch (ease) {
        case PathEase::linear: return u;
        case PathEase::ease_in: return u * u;
        case PathEase::ease_out: return 1.0f - (1.0f - u) * (1.0f - u);
        // Two parabolas that meet at 0.5: u = 0.25 gives 0.125, and u = 0.75 gives back = 0.5 and
        // 1 - 0.125 = 0.875.
        case PathEase::ease_in_out: {
            const float back = -2.0f * u + 2.0f;
            return u < 0.5f ? 2.0f * u * u : 1.0f - back * back / 2.0f;
        }
    }
    return u;
}

void PathShape::set_points(const std::vector<Vec3>& points, bool closed) {
    last_segment_ = 0;
    length_ = 0.0f;
    // The kept copies describe the old points, so place_at has to fetch a segment afresh.
    kept_ = false;
    points_.clear();
    cumulative_.clear();
    directions_.clear();
    // The gap is measured from the last point kept, so small steps add up: of points at 0, 0.0006
    // and 0.0012 only the middle one is dropped.
    for (const Vec3& p : points)
        if (points_.empty() || glm::length(p - points_.back()) >= kMinGap) points_.push_back(p);
    if (closed && points_.size() >= 2 && glm::length(points_.front() - points_.back()) >= kMinGap)
        points_.push_back(points_.front());
    // Dropping a lone point leaves points_ either empty or at least two long, so the queries need
    // only test for empty before using points_.size() - 2.
    if (points_.size() < 2) {
        points_.clear();
        return;
    }
    cumulative_.push_back(0.0f);
    for (std::size_t i = 1; i < points_.size(); ++i) {
        cumulative_.push_back(cumulative_.back() + glm::length(points_[i] - points_[i - 1]));
        // The gap tests above keep zero-length steps, which have no direction, away from
        // normalize.
        directions_.push_back(glm::normalize(points_[i] - points_[i - 1]));
    }
    length_ = cumulative_.back();
}

void PathShape::keep_segment(std::size_t i) const {
    kept_ = true;
    kept_last_ = i == points_.size() - 2;
    kept_index_ = i;
    kept_start_ = cumulative_[i];
    kept_end_ = cumulative_[i + 1];
    kept_span_ = cumulative_[i + 1] - cumulative_[i];
    kept_from_ = points_[i];
    kept_step_ = points_[i + 1] - points_[i];
    kept_direction_ = directions_[i];
}

bool PathShape::segment_holds(std::size_t i, float distance, bool forward) const {
    const std::size_t last = points_.size() - 2;
    if (i > last) return false;
    // The bounds the searches below would put the distance between.
    if (forward) return cumulative_[i] <= distance && (i == last || distance < cumulative_[i + 1]);
    return cumulative_[i] < distance && (i == last || distance < cumulative_[i + 1]);
}

std::size_t PathShape::segment_at(float distance, bool forward) const {
    if (segment_holds(last_segment_, distance, forward)) return last_segment_;
    if (segment_holds(last_segment_ + 1, distance, forward)) return ++last_segment_;
    const std::size_t segments = points_.size() - 1;
    // Forward travel at a waypoint is in the segment after it, backward in the one before.
    auto it = forward ? std::upper_bound(cumulative_.begin(), cumulative_.end(), distance)
                      : std::lower_bound(cumulative_.begin(), cumulative_.end(), distance);
    // With points at distances 0, 10 and 20, distance 10 gives segment 1 forward and 0 backward.
    // Distance 20 forward gives 2, which the min brings back to segment 1, the last.
    std::size_t index = static_cast<std::size_t>(it - cumulative_.begin());
    index = index == 0 ? 0 : index - 1;
    last_segment_ = std::min(index, segments - 1);
    return last_segment_;
}

Vec3 PathShape::position_at(float distance) const {
    if (points_.empty()) return Vec3(0.0f);
    distance = std::clamp(distance, 0.0f, length());
    const std::size_t i = segment_at(distance, true);
    const float span = cumulative_[i + 1] - cumulative_[i];
    // Rounding in the running sums can give a tiny segment on a long path a span of 0; its first
    // point is then used instead of dividing by zero.
    const float t = span > 0.0f ? (distance - cumulative_[i]) / span : 0.0f;
    return points_[i] + (points_[i + 1] - points_[i]) * std::clamp(t, 0.0f, 1.0f);
}

Vec3 PathShape::direction_at(float distance, bool forward) const {
    if (points_.empty()) return kForward;
    return directions_[segment_at(std::clamp(distance, 0.0f, length()), forward)];
}

void PathShape::place_at(float distance, bool forward, Vec3& position, Vec3& direction) const {
    if (points_.empty()) {
        position = Vec3(0.0f);
        direction = kForward;
        return;
    }
    distance = std::clamp(distance, 0.0f, length());
    // The kept segment answers while it holds the distance (the bounds of
    // segment_holds, forward): only one segment does, so it is the one the
    // search would find.
    if (!(kept_ && kept_start_ <= distance && (kept_last_ || distance < kept_end_)))
        keep_segment(segment_at(distance, true));
    const float span = kept_span_;
    const float t = span > 0.0f ? (distance - kept_start_) / span : 0.0f;
    position = kept_from_ + kept_step_ * std::clamp(t, 0.0f, 1.0f);
    // Backward travel is in the same segment except on its first point,
    // where it is in the one before.
    if (forward || kept_start_ < distance)
        direction = kept_direction_;
    else
        direction = directions_[segment_at(distance, false)];
}

void PathTween::play() {
    // Only a finished tween starts over; a paused one keeps its phase. rewind does not call
    // changed(), so the owner is told once.
    if (complete_) rewind();
    playing_ = true;
    changed();
}

void PathTween::pause() {
    playing_ = false;
    changed();
}

void PathTween::rewind() {
    phase_ = 0.0f;
    runs_ = 0;
    complete_ = false;
}

bool PathTween::advance(float dt) {
    const float length = shape.length();
    // The negated comparisons also turn away NaN, and isfinite keeps an overflowing step out of
    // phase_.
    if (!playing_ || !shape.usable() || !(speed > 0.0f) || !(dt > 0.0f) || !std::isfinite(dt * speed)) return false;
    phase_ += dt * speed / length;
    const float span = loop == PathLoop::ping_pong ? 2.0f : 1.0f;
    if (phase_ < span) return true;
    if (loop == PathLoop::once) {
        // The overshoot is dropped so that the pose is the path's end. The state is complete
        // before changed() runs, so a callback that calls play() starts the path over.
        phase_ = 1.0f;
        runs_ = 1;
        playing_ = false;
        complete_ = true;
        changed();
        return true;
    }
    // One long step can finish several runs: a looping phase of 2.25 adds 2 runs and leaves 0.25,
    // while a ping-pong phase of 4.5 adds 4 and leaves 0.5.
    const float whole = std::floor(phase_ / span);
    runs_ += static_cast<int>(whole) * (loop == PathLoop::ping_pong ? 2 : 1);
    phase_ -= whole * span;
    return true;
}

float PathTween::run_fraction() const { return going_back() ? phase_ - 1.0f : phase_; }

PathPose PathTween::pose() const {
    PathPose pose;
    if (!shape.usable()) return pose;
    const float length = shape.length();
    const bool back = going_back();
    const float eased = apply_ease(ease, run_fraction());
    // The way back is eased from its own start at the far end: phase 1.5 with ease_in gives 0.25
    // eased, so 0.75 of the length.
    const float distance = (back ? 1.0f - eased : eased) * length;
    shape.place_at(distance, !back, pose.position, pose.direction);
    if (back) pose.direction *= -1.0f;
    return pose;
}

}  // namespace engine
