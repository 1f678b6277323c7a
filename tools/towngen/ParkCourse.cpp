/*
 * Turns a course's list of moves into poses and checks a bus-sized rectangle against obstacles
 * along them. Each move is solved in closed form from the pose where the previous one ended, so
 * positions follow from the start pose and the move list alone. Pieces are stored relative to the
 * course and resolved to world poses on demand, which lets them follow when a move is changed. The
 * clash check samples the course, turns bus and obstacles into rotated rectangles and tests each
 * pair. No state is kept between calls.
 */
#include "ParkCourse.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace parts {

namespace {


struct Dir2 {
    double x, z;
};
Dir2 forward_of(double yaw) { return {std::sin(yaw * kDeg), std::cos(yaw * kDeg)}; }
Dir2 right_of(double yaw) { return {std::cos(yaw * kDeg), -std::sin(yaw * kDeg)}; }

// A turn's sign only gives its side, so length uses its absolute value: radius 18 through 90
// degrees is about 28.3 m. An arc's own length field is ignored.
double move_length(const Move& m) { return m.turn == 0 ? m.length : m.radius * std::abs(m.turn) * kDeg; }

// The pose `t` (0..1) of the way through a move. The centre of an arc lies
// on the side the bus turns to going forward, on the other going back.
Pose advance(Pose p, const Move& m, double t) {
    const double dir = m.reverse ? -1.0 : 1.0;
    if (m.turn == 0) {
        const Dir2 f = forward_of(p.yaw);
        return {p.x + f.x * m.length * t * dir, p.z + f.z * m.length * t * dir, p.yaw};
    }
    // Reversing flips the side of the centre but not the change of heading. From yaw 90 at the
    // origin, radius 15 and turn -90 in reverse give sign +1, centre (0, -15) and end (-15, -15)
    // at yaw 0.
    const double sign = (m.turn > 0 ? 1.0 : -1.0) * dir;
    const Dir2 r0 = right_of(p.yaw);
    const double cx = p.x + r0.x * m.radius * sign, cz = p.z + r0.z * m.radius * sign;
    const double yaw = p.yaw + m.turn * t;
    const Dir2 r1 = right_of(yaw);
    return {cx - r1.x * m.radius * sign, cz - r1.z * m.radius * sign, yaw};
}

// The pose at distance s along the course; past the end it carries on straight.
Pose pose_at(const Course& c, double s) {
    Pose p = c.start;
    for (const Move& m : c.moves) {
        const double len = move_length(m);
        // A zero-length move would divide by zero here, so it yields its own start pose.
        if (s <= len) return advance(p, m, len > 0 ? s / len : 0);
        s -= len;
        p = advance(p, m, 1.0);
    }
    return p;
}

struct Corner {
    double x, z;
};
void corners(const Footprint& f, Corner out[4]) {
    const Dir2 a = forward_of(f.pose.yaw), r = right_of(f.pose.yaw);
    const double hl = f.length / 2, hw = f.width / 2;
    const double sx[4] = {1, 1, -1, -1}, sz[4] = {1, -1, -1, 1};
    for (int k = 0; k < 4; ++k)
        out[k] = {f.pose.x + a.x * hl * sz[k] + r.x * hw * sx[k], f.pose.z + a.z * hl * sz[k] + r.z * hw * sx[k]};
}

// Separating axes: the two rectangles' own edge directions.
bool separated_on(const Corner a[4], const Corner b[4], Dir2 axis) {
    double amin = 1e18, amax = -1e18, bmin = 1e18, bmax = -1e18;
    for (int k = 0; k < 4; ++k) {
        const double pa = a[k].x * axis.x + a[k].z * axis.z, pb = b[k].x * axis.x + b[k].z * axis.z;
        amin = std::min(amin, pa), amax = std::max(amax, pa);
        bmin = std::min(bmin, pb), bmax = std::max(bmax, pb);
    }
    // Strict comparison: rectangles that merely touch are not separated, so they count as
    // overlapping.
    return amax < bmin || bmax < amin;
}

const char* kind_name(Kind k) {
    switch (k) {
        case Kind::cone: return "cone";
        case Kind::barrier: return "barrier";
        case Kind::bus: return "parked bus";
        case Kind::car: return "parked car";
        case Kind::moving_barrier: return "moving barrier";
        case Kind::bollard: return "bollard";
    }
    return "?";
}

// What a piece covers over its whole life: a moving barrier, all of its travel.
Footprint covered(const Course& c, const Piece& p) {
    Footprint f = footprint_of(p.kind, place(c, p));
    if (p.kind != Kind::moving_barrier) return f;
    // Relies on the piece being turned 90 from the course, which puts its width along the travel.
    // With travel 7 the 3 m width becomes 10 and the centre moves 3.5 ahead, spanning -1.5 to 8.5
    // from the starting centre.
    const Dir2 along = forward_of(f.pose.yaw - 90);  // the course heading it slides along
    f.pose.x += along.x * p.travel / 2;
    f.pose.z += along.z * p.travel / 2;
    f.width += p.travel;
    return f;
}

}  // namespace

double course_length(const Course& c) {
    double len = 0;
    for (const Move& m : c.moves) len += move_length(m);
    return len;
}

std::vector<Sample> sample(const Course& c, double step) {
    std::vector<Sample> out;
    Pose p = c.start;
    double s = 0;
    out.push_back({p, 0, !c.moves.empty() && c.moves.front().reverse});
    for (const Move& m : c.moves) {
        const double len = move_length(m);
        // Rounding up keeps the spacing at or below step, which must be positive; the minimum of
        // one still records the end of a zero-length move.
        const int n = std::max(1, static_cast<int>(std::ceil(len / step)));
        for (int k = 1; k <= n; ++k)
            out.push_back({advance(p, m, static_cast<double>(k) / n), s + len * k / n, m.reverse});
        s += len;
        p = advance(p, m, 1.0);
    }
    return out;
}

Pose end_pose(const Course& c) { return pose_at(c, course_length(c)); }

bool ends_in_reverse(const Course& c) { return !c.moves.empty() && c.moves.back().reverse; }

Pose place(const Course& c, const Piece& p) {
    const double s = p.from_end ? course_length(c) : p.s;
    Pose at = pose_at(c, s);
    const Dir2 f = forward_of(at.yaw), r = right_of(at.yaw);
    // Both offsets follow the heading at that one point, so on a bend they run along the tangent,
    // not round the arc.
    return {at.x + r.x * p.side + f.x * p.along, at.z + r.z * p.side + f.z * p.along, at.yaw + p.yaw};
}

Footprint footprint_of(Kind k, Pose p) {
    switch (k) {
        case Kind::cone: return {p, 0.5, 0.5};
        case Kind::barrier:
        case Kind::moving_barrier: return {p, 3.0, 0.6};
        case Kind::bus: return {p, 2.6, 12.2};
        case Kind::car: return {p, 1.9, 4.6};
        case Kind::bollard: return {p, 0.3, 0.3};
    }
    return {p, 0, 0};
}

bool overlap(const Footprint& a, const Footprint& b) {
    Corner ca[4], cb[4];
    corners(a, ca);
    corners(b, cb);
    // Opposite edges are parallel, so two directions per rectangle are enough; one separating axis
    // settles it.
    for (double yaw : {a.pose.yaw, b.pose.yaw})
        if (separated_on(ca, cb, forward_of(yaw)) || separated_on(ca, cb, right_of(yaw))) return false;
    return true;
}

std::string first_clash(const Course& c, const std::vector<Footprint>& fixed, double margin) {
    for (const Sample& s : sample(c, 0.5)) {
        // The margin counts on both sides: 0.3 gives 3.1 by 12.6 m around the sampled pose, which
        // is the bus's centre.
        const Footprint bus{s.pose, 2.5 + 2 * margin, 12.0 + 2 * margin};
        for (const Piece& p : c.pieces)
            if (overlap(bus, covered(c, p))) {
                std::ostringstream out;
                out << "the bus meets a " << kind_name(p.kind) << " at " << s.s << " m";
                return out.str();
            }
        for (const Footprint& f : fixed)
            if (overlap(bus, f)) {
                std::ostringstream out;
                out << "the bus meets the ground's edge or scenery at " << s.s << " m (" << s.pose.x << ", " << s.pose.z
                    << ")";
                return out.str();
            }
    }
    return "";
}

}  // namespace parts
