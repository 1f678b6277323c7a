#include "ParkLevels.h"

#include <cmath>

namespace parts {

namespace {

// Neighbours either side of a bay: a car each side, nose in.
std::vector<Piece> bay_neighbours(double side = 4.4) {
    std::vector<Piece> more;
    more.push_back(at_end(Kind::car, 2.5, -side));
    more.push_back(at_end(Kind::car, 2.5, side));
    return more;
}

// A row of cones either side of the course from s0 to s1.
void cone_lane(std::vector<Piece>& p, double s0, double s1, double step, double side) {
    for (double s = s0; s <= s1 + 1e-9; s += step) {
        p.push_back(at_s(Kind::cone, s, -side));
        p.push_back(at_s(Kind::cone, s, side));
    }
}

// A gate of two barriers across the course at s, `gap` metres wide.
void gate(std::vector<Piece>& p, double s, double gap) {
    p.push_back(at_s(Kind::barrier, s, -(gap / 2 + 1.5)));
    p.push_back(at_s(Kind::barrier, s, gap / 2 + 1.5));
}

// Barriers along both sides of a lane, end to end, from s0 to s1.
void barrier_lane(std::vector<Piece>& p, double s0, double s1, double side) {
    for (double s = s0; s <= s1 + 1e-9; s += 3.2) {
        p.push_back(at_s(Kind::barrier, s, -side, 90));
        p.push_back(at_s(Kind::barrier, s, side, 90));
    }
}

// Cones marking the far side of each bend of a slalom, `s` the middle of the bend.
void slalom_marks(std::vector<Piece>& p, double s, double side) {
    const double dir = side > 0 ? 1.0 : -1.0;
    for (int k = 0; k < 3; ++k) p.push_back(at_s(Kind::cone, s, side + dir * k));
}

Course straight_in() {
    Course c{"straight in", {0, -36, 0}, {fwd(40)}, bay_neighbours()};
    cone_lane(c.pieces, 12, 28, 8, 3.2);
    return c;
}

Course angled(double x, double turn) {
    Course c{"angled bay", {x, -40, 0}, {fwd(14), arc(16, turn), fwd(20)}, bay_neighbours()};
    cone_lane(c.pieces, 4, 12, 8, 3.2);
    return c;
}

Course reverse_in(double x) {
    Course c{"reverse into a bay", {x, -4, 180}, {fwd(8), back(36)}, bay_neighbours()};
    cone_lane(c.pieces, 16, 32, 8, 3.3);
    return c;
}

Course parallel() {
    Course c{"parallel between two buses", {-6, -42, 0}, {fwd(6), arc(20, -40), arc(20, 40), fwd(8)}, {}};
    c.pieces.push_back(at_end(Kind::bus, -28, 0));
    c.pieces.push_back(at_end(Kind::bus, 16.5, 0));
    for (double a = -6; a <= 9; a += 3) c.pieces.push_back(at_end(Kind::bollard, a, -3.0));
    return c;
}

Course slalom(double x) {
    Course c{"slalom of cones",
             {x, -44, 0},
             {fwd(8), arc(22, 25), arc(22, -50), arc(22, 50), arc(22, -25), fwd(14)},
             bay_neighbours()};
    slalom_marks(c.pieces, 8 + 9.6 + 9.6, -4.1);
    slalom_marks(c.pieces, 8 + 9.6 + 19.2 + 9.6, 4.1);
    return c;
}

Course narrow_gate(double x) {
    Course c{"narrow gate", {x, -44, 0}, {fwd(48)}, bay_neighbours()};
    gate(c.pieces, 20, 4.4);
    return c;
}

Course u_turn(double x, double turn) {
    // Two quarter turns with a shunt back between: the bus squares up at the top.
    Course c{"tight U-turn",
             {x, -34, 0},
             {fwd(26), arc(18, turn / 2), back(3), fwd(9), arc(18, turn / 2), fwd(32)},
             bay_neighbours(5.4)};
    const double out = turn > 0 ? -1.0 : 1.0;    // the outside of the bend
    const double apex = 26 + 18 * M_PI / 2 + 9;  // the middle of the top, after the shunt
    for (double a : {-3.2, 0.0, 3.2}) c.pieces.push_back({Kind::barrier, apex, out * 4.2, a, 90, false, 0});
    for (double s = 4; s <= 24; s += 5) c.pieces.push_back(at_s(Kind::cone, s, -out * 21));
    return c;
}

Course two_stage(double z) {
    Course c{"two-stage: past the bay, then back into it",
             {-42, z, 90},
             {fwd(30), back_arc(15, -90), back(8)},
             bay_neighbours()};
    for (double s = 4; s <= 20; s += 8) c.pieces.push_back(at_s(Kind::cone, s, -4.0));
    return c;
}

Course long_reverse(double x) {
    Course c{"long reverse along a lane", {x, -40, 180}, {back(68)}, {}};
    barrier_lane(c.pieces, 14, 62, 3.4);
    return c;
}

Course moving_barriers() {
    Course c{
        "a bay between moving barriers", {-36, -42, 0}, {fwd(14), arc(16, 90), fwd(18), arc(16, -90), fwd(16)}, {}};
    c.pieces.push_back(sliding(-9, -3.7, 7));
    c.pieces.push_back(sliding(-9, 3.7, 7));
    return c;
}

// The timed ground's harder rounds: several lessons in one course.
Course gates_then_angle() {
    Course c{"two gates, then an angled bay", {20, -44, 0}, {fwd(30), arc(16, -45), fwd(18)}, bay_neighbours()};
    gate(c.pieces, 10, 4.6);
    gate(c.pieces, 24, 4.4);
    return c;
}

Course slalom_then_reverse() {
    Course c{"slalom, then back into a bay",
             {-20, -44, 0},
             {fwd(6), arc(22, 25), arc(22, -50), arc(22, 25), fwd(14), back_arc(15, -90), back(8)},
             bay_neighbours()};
    slalom_marks(c.pieces, 6 + 9.6 + 9.6, -4.1);
    return c;
}

Course u_turn_gate() {
    Course c{"U-turn, then a narrow gate",
             {-20, -34, 0},
             {fwd(26), arc(18, 90), back(3), fwd(9), arc(18, 90), fwd(34)},
             bay_neighbours(5.4)};
    gate(c.pieces, 26 + 18 * M_PI + 12 + 18, 5.2);
    return c;
}

Course reverse_with_gate() {
    Course c{"through a gate, then back into a bay",
             {-44, -4, 90},
             {fwd(34), back_arc(15, -90), back(10)},
             bay_neighbours()};
    gate(c.pieces, 14, 4.6);
    return c;
}

Course grand_round() {
    Course c{"slalom, U-turn and moving barriers",
             {-30, -44, 0},
             {fwd(4), arc(22, 25), arc(22, -25), fwd(20), arc(18, 90), back(3), fwd(9), arc(18, 90), fwd(32)},
             {}};
    slalom_marks(c.pieces, 4 + 9.6, -3.6);
    c.pieces.push_back(sliding(-9, -3.7, 7));
    c.pieces.push_back(sliding(-9, 3.7, 7));
    return c;
}

}  // namespace

const std::vector<ParkLevel>& parking_levels() {
    // Target times: about 1.3 times the autopilot's (docs/levels.md), rounded up to 5 s.
    static const std::vector<ParkLevel> levels = {
        {straight_in(), 25},    {angled(-25, 45), 30},   {reverse_in(0), 40},    {parallel(), 25},
        {slalom(-30), 45},      {narrow_gate(20), 30},   {u_turn(-20, 180), 75}, {two_stage(-6), 55},
        {long_reverse(30), 60}, {moving_barriers(), 60},
    };
    return levels;
}

const std::vector<ParkLevel>& timed_levels() {
    static const std::vector<ParkLevel> levels = {
        {straight_in(), 25},     {angled(25, -45), 30},     {narrow_gate(-20), 30},   {slalom(-30), 45},
        {reverse_in(10), 35},    {u_turn(20, -180), 75},    {parallel(), 25},         {two_stage(-8), 55},
        {long_reverse(-30), 60}, {moving_barriers(), 60},   {gates_then_angle(), 35}, {slalom_then_reverse(), 70},
        {u_turn_gate(), 75},     {reverse_with_gate(), 60}, {grand_round(), 85},
    };
    return levels;
}

}  // namespace parts
