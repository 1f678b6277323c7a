/*
 * Checks the path arithmetic without a scene. PathTween turns elapsed time into a distance along
 * the path, with its loop mode and easing, and PathShape turns a distance into a position and a
 * direction. The tween tests compare with values worked out by hand, while the shape tests compare
 * with PlainPath, a simple search written out below. A tween is given its points and settings
 * first, then play, and only then advance.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/path/PathTween.h"
#include "tests/path/PathFixture.h"

using engine::PathEase;
using engine::PathLoop;
using engine::PathTween;
using engine::Vec3;
using pathtest::expect_near;

namespace {
// The L of the mover tests: 10 along +x, then 10 along +z (20 open, 34.14 closed).
PathTween l_path(PathLoop loop, PathEase ease = PathEase::linear, float speed = 1.0f) {
    PathTween t;
    t.loop = loop;
    t.ease = ease;
    t.speed = speed;
    // Only the loop mode closes the path, which adds the diagonal from (10,0,10) back to the
    // start, the square root of 200 or about 14.14.
    t.shape.set_points({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}, loop == PathLoop::loop);
    t.play();
    return t;
}
}  // namespace

TEST(PathTween, EachLoopModeGoesOnAsItSaysAtTheEnd) {
    const float closed = 20.0f + std::sqrt(200.0f);
    struct Case {
        PathLoop loop;
        float travelled;
        Vec3 position;
        Vec3 direction;
        bool playing;
        int runs;
    };
    // The speed is 1, so the distance travelled is also the time. Restart at 63 is three runs of
    // 20 and 3 more, hence x = 3. Ping-pong at 37 is 20 out and 17 back, also x = 3 but heading
    // -x; at 43 it has turned again at the start and heads +x.
    const Case cases[] = {
        {PathLoop::once, 25.0f, {10, 0, 10}, {0, 0, 1}, false, 1},
        {PathLoop::restart, 22.0f, {2, 0, 0}, {1, 0, 0}, true, 1},
        {PathLoop::restart, 63.0f, {3, 0, 0}, {1, 0, 0}, true, 3},
        {PathLoop::ping_pong, 22.0f, {10, 0, 8}, {0, 0, -1}, true, 1},
        {PathLoop::ping_pong, 37.0f, {3, 0, 0}, {-1, 0, 0}, true, 1},
        {PathLoop::ping_pong, 43.0f, {3, 0, 0}, {1, 0, 0}, true, 2},
        // Round the closing side: halfway back along the diagonal to the first point.
        {PathLoop::loop, 20.0f + std::sqrt(200.0f) / 2, {5, 0, 5}, {-std::sqrt(0.5f), 0, -std::sqrt(0.5f)}, true, 0},
        {PathLoop::loop, closed + 4.0f, {4, 0, 0}, {1, 0, 0}, true, 1},
    };
    for (const Case& c : cases) {
        PathTween t = l_path(c.loop);
        // Many small steps and one large one must land in the same place.
        PathTween big = l_path(c.loop);
        for (int i = 0; i < 1000; ++i) t.advance(c.travelled / 1000.0f);
        // A single step may cross the end several times: the 63 units pass it three times, and
        // each pass must be counted in runs(). The small steps add up rounding errors, which is
        // why the tolerance is 2e-3.
        big.advance(c.travelled);
        const std::string what = std::string(engine::path_loop_name(c.loop)) + " " + std::to_string(c.travelled);
        for (const PathTween* tw : {&t, &big}) {
            expect_near(tw->pose().position, c.position, what, 2e-3f);
            expect_near(tw->pose().direction, c.direction, what + " direction", 2e-3f);
            EXPECT_EQ(tw->is_playing(), c.playing) << what;
            EXPECT_EQ(tw->runs(), c.runs) << what;
        }
    }
}

TEST(PathTween, EasingShapesTheWholeRun) {
    struct Case {
        PathEase ease;
        float time_fraction;
        float distance_fraction;
    };
    // The values follow squares: easing in gives 0.5 x 0.5 = 0.25 at half time. Easing in and out
    // gives 2 x 0.25 x 0.25 = 0.125 at a quarter, and its mirror image, 1 - 0.125 = 0.875, at
    // three quarters.
    const Case cases[] = {
        {PathEase::linear, 0.25f, 0.25f},    {PathEase::ease_in, 0.5f, 0.25f},
        {PathEase::ease_out, 0.5f, 0.75f},   {PathEase::ease_in_out, 0.25f, 0.125f},
        {PathEase::ease_in_out, 0.5f, 0.5f}, {PathEase::ease_in_out, 0.75f, 0.875f},
        {PathEase::ease_in_out, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        // A straight 20-unit path taking 4 s at 5 units per second.
        PathTween t;
        t.loop = PathLoop::once;
        t.ease = c.ease;
        t.speed = 5.0f;
        t.shape.set_points({{0, 0, 0}, {0, 0, 20}}, false);
        t.play();
        t.advance(4.0f * c.time_fraction);
        EXPECT_NEAR(t.pose().position.z, 20.0f * c.distance_fraction, 1e-3f)
            << engine::path_ease_name(c.ease) << " at " << c.time_fraction;
    }
}

TEST(PathTween, EasedPingPongSlowsAtBothEnds) {
    PathTween t = l_path(PathLoop::ping_pong, PathEase::ease_in_out, 20.0f);
    // One run takes a second; a tenth of a second before the far end a
    // linear tween would still be 2 units away, this one only 0.02 x 20.
    t.advance(0.9f);
    const Vec3 before_turn = t.pose().position;
    expect_near(before_turn, {10, 0, 9.6f}, "slow into the far end");
    // 1.1 seconds is a tenth of a second into the way back. The curve is symmetric, so the car is
    // again 0.4 from the far end, at the very place it passed before turning.
    t.advance(0.2f);
    expect_near(t.pose().position, before_turn, "and slow out of it, the same way back");
    EXPECT_TRUE(t.going_back());
    // At 1.9 seconds a tenth of a second of the way back is left, so x is 0.02 x 20 = 0.4.
    t.advance(0.8f);
    expect_near(t.pose().position, {0.4f, 0, 0}, "slow into the first point too");
}

TEST(PathTween, ChangesOfSpeedApplyFromThereOn) {
    PathTween t = l_path(PathLoop::once, PathEase::linear, 2.0f);
    t.advance(1.0f);
    // Distance has to be added up step by step. If it were worked out as total time times the
    // current speed, the tween would jump to 12 instead of 8.
    t.speed = 6.0f;
    t.advance(1.0f);
    expect_near(t.pose().position, {8, 0, 0}, "2 units, then 6");
}

TEST(PathTween, DoesNotMoveWithoutAPathTimeOrSpeed) {
    struct Case {
        const char* what;
        std::vector<Vec3> points;
        float speed;
        float dt;
    };
    // Points 0.0001 apart must count as one place. NaN and infinity have cases of their own
    // because a plain test such as speed <= 0 or dt <= 0 lets them through.
    const Case cases[] = {
        {"one point", {{1, 2, 3}}, 5.0f, 1.0f},
        {"points on top of each other", {{1, 2, 3}, {1, 2, 3.0001f}}, 5.0f, 1.0f},
        {"no speed", {{0, 0, 0}, {5, 0, 0}}, 0.0f, 1.0f},
        {"negative speed", {{0, 0, 0}, {5, 0, 0}}, -3.0f, 1.0f},
        {"speed not a number", {{0, 0, 0}, {5, 0, 0}}, NAN, 1.0f},
        {"no time", {{0, 0, 0}, {5, 0, 0}}, 5.0f, 0.0f},
        {"infinite time", {{0, 0, 0}, {5, 0, 0}}, 5.0f, INFINITY},
    };
    for (const Case& c : cases) {
        PathTween t;
        t.speed = c.speed;
        t.shape.set_points(c.points, false);
        t.play();
        const Vec3 before = t.pose().position;
        EXPECT_FALSE(t.advance(c.dt)) << c.what;
        EXPECT_EQ(t.pose().position, before) << c.what;
        // Needed beside the comparison above, since two infinite positions would compare equal.
        EXPECT_TRUE(std::isfinite(t.pose().position.x)) << c.what;
    }
}

TEST(PathTween, PlayingACompletedOncePathStartsOver) {
    PathTween t = l_path(PathLoop::once, PathEase::linear, 10.0f);
    // Fifty units on a path of 20, well past the end. The play that follows must rewind by itself,
    // as the position is checked before any more time passes.
    t.advance(5.0f);
    ASSERT_TRUE(t.is_complete());
    t.play();
    EXPECT_FALSE(t.is_complete());
    expect_near(t.pose().position, {0, 0, 0}, "back at the first point");
    t.advance(0.5f);
    expect_near(t.pose().position, {5, 0, 0}, "and driving");
}

// The shape remembers the segment it found last; every answer must be the
// one the plain search over the whole path gives (written out here), at
// waypoints exactly, going either way, and after jumps across the path.
namespace {
// The reference for PathShape. cumulative[i] is the distance from the start to points[i], so both
// lists have the same length, and a closed path repeats its first point at the end. It needs at
// least two points, otherwise points.size() - 2 in segment wraps round.
struct PlainPath {
    std::vector<Vec3> points;
    std::vector<float> cumulative;
    PlainPath(std::vector<Vec3> p, bool closed) : points(std::move(p)) {
        if (closed) points.push_back(points.front());
        cumulative.push_back(0.0f);
        for (std::size_t i = 1; i < points.size(); ++i)
            cumulative.push_back(cumulative.back() + glm::length(points[i] - points[i - 1]));
    }
    // Forward: the segment after a waypoint; backward: the one before it.
    std::size_t segment(float d, bool forward) const {
        // With cumulative 0, 10, 20 and d = 10, going forward counts two entries and gives segment
        // 1; going backward counts one and gives segment 0. At d = 20 forward the count would give
        // 2, which the min brings back to the last segment, 1.
        std::size_t k = 0;
        while (k < cumulative.size() && (forward ? cumulative[k] <= d : cumulative[k] < d)) ++k;
        return std::min(k == 0 ? 0 : k - 1, points.size() - 2);
    }
    void place(float d, bool forward, Vec3& position, Vec3& direction) const {
        d = std::clamp(d, 0.0f, cumulative.back());
        const std::size_t i = segment(d, true);
        const float span = cumulative[i + 1] - cumulative[i];
        const float t = span > 0.0f ? (d - cumulative[i]) / span : 0.0f;
        position = points[i] + (points[i + 1] - points[i]) * std::clamp(t, 0.0f, 1.0f);
        // The position uses the forward segment either way; only the direction depends on the way
        // of travel. It still points along the path and is not reversed: at the corner of the L,
        // forward gives +z and backward gives +x.
        const std::size_t j = segment(d, forward);
        direction = glm::normalize(points[j + 1] - points[j]);
    }
};
}  // namespace

TEST(PathShape, RememberedSegmentGivesTheAnswersOfThePlainSearch) {
    // The legs are 10, 10, 5 and 6 long, so the waypoints lie at the whole numbers 10, 20, 25 and
    // 31, which a float holds exactly.
    const std::vector<Vec3> points = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {13, 0, 14}, {13, 0, 20}};
    for (const bool closed : {false, true}) {
        // One shape answers all the distances in turn, so the segment remembered from one query is
        // there for the next. A new shape for each query would leave the memory untested.
        engine::PathShape used;
        used.set_points(points, closed);
        const PlainPath plain(points, closed);
        const float length = used.length();
        ASSERT_EQ(length, plain.cumulative.back());
        std::vector<float> distances;
        for (float d = 0.0f; d <= length; d += 0.37f) distances.push_back(d);           // forward, small steps
        for (float d = length; d >= 0.0f; d -= 0.61f) distances.push_back(d);           // backward
        for (float d : {10.0f, 20.0f, 25.0f, 10.0f, 0.0f, 31.0f, 2.0f, length, 0.0f})  // waypoints, jumps, ends
            distances.push_back(d);
        // The nearest floats below and above each waypoint, where choosing the wrong segment is
        // easiest. Below 0 this gives a tiny negative distance, which must be clamped.
        for (const float w : plain.cumulative) {
            distances.push_back(std::nextafter(w, -1.0f));
            distances.push_back(w);
            distances.push_back(std::nextafter(w, 1000.0f));
        }
        distances.push_back(-3.0f);
        distances.push_back(length + 5.0f);
        for (const float d : distances)
            for (const bool forward : {true, false}) {
                Vec3 p1, d1, p2, d2;
                used.place_at(d, forward, p1, d1);
                plain.place(d, forward, p2, d2);
                EXPECT_EQ(p1, p2) << "closed " << closed << " at " << d << " forward " << forward;
                EXPECT_EQ(d1, d2) << "closed " << closed << " at " << d << " forward " << forward;
            }
    }
}

// The shape keeps the numbers of the segment it placed on last; given new
// points it must not answer from the old path's segment, even for a distance
// that segment held.
TEST(PathShape, NewPointsForgetTheKeptSegment) {
    engine::PathShape shape;
    shape.set_points({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}, false);
    Vec3 p, d;
    // Makes the shape keep the first segment, from 0 to 10. The same distance is then asked of the
    // new path, where 4 lies at (0,0,4) and not at (4,0,0).
    shape.place_at(4.0f, true, p, d);
    ASSERT_EQ(p, Vec3(4, 0, 0));
    const std::vector<Vec3> moved = {{0, 0, 0}, {0, 0, 8}, {6, 0, 8}};
    shape.set_points(moved, false);
    const PlainPath plain(moved, false);
    // The new legs are 8 and 6 long, so 8 is the corner and 14 the end.
    for (const float at : {4.0f, 8.0f, 9.5f, 0.0f, 14.0f})
        for (const bool forward : {true, false}) {
            Vec3 p2, d2;
            shape.place_at(at, forward, p, d);
            plain.place(at, forward, p2, d2);
            EXPECT_EQ(p, p2) << "at " << at << " forward " << forward;
            EXPECT_EQ(d, d2) << "at " << at << " forward " << forward;
        }
    shape.set_points({{1, 1, 1}}, false);
    // p still holds a place on the old path, so this also shows that place_at writes its result
    // when there is no segment to place on.
    shape.place_at(4.0f, true, p, d);
    EXPECT_EQ(p, Vec3(0.0f)) << "no usable path: the origin, as before";
}
