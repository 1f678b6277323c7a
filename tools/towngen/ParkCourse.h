#pragma once
// A parking level as a course: where the bus starts, the moves that bring it
// into its bay, and the obstacles placed along those moves. The bay, the
// autopilot's waypoints and the clearance check all come from the moves, so
// tuning a turn moves everything that belongs to it.
#include <string>
#include <vector>

namespace parts {

inline constexpr double kDeg = 3.14159265358979323846 / 180.0;

struct Pose {
    double x = 0, z = 0, yaw = 0;  // yaw 0 faces +z, 90 faces +x
};

// A straight (turn 0) or an arc of `radius` turning the heading by `turn`
// degrees (positive to the right), driven forward or in reverse.
struct Move {
    double length = 0;  // straight length; arcs take theirs from radius and turn
    double radius = 0;
    double turn = 0;
    bool reverse = false;
};
inline Move fwd(double d) { return {d, 0, 0, false}; }
inline Move back(double d) { return {d, 0, 0, true}; }
inline Move arc(double radius, double turn) { return {0, radius, turn, false}; }
inline Move back_arc(double radius, double turn) { return {0, radius, turn, true}; }

enum class Kind { cone, barrier, bus, car, moving_barrier, bollard };

// An obstacle `side` metres to the right of the course and `along` ahead of
// its point at distance `s` (from the start, or back from the end when
// `from_end`), turned `yaw` from the course's heading there. A moving barrier
// slides `travel` metres ahead and back along its course heading.
struct Piece {
    Kind kind = Kind::cone;
    double s = 0, side = 0, along = 0, yaw = 0;
    bool from_end = false;
    double travel = 0;
};
inline Piece at_s(Kind k, double s, double side, double yaw = 0) { return {k, s, side, 0, yaw, false, 0}; }
inline Piece at_end(Kind k, double along, double side, double yaw = 0) { return {k, 0, side, along, yaw, true, 0}; }
inline Piece sliding(double along, double side, double travel) {
    return {Kind::moving_barrier, 0, side, along, 90, true, travel};
}

struct Course {
    const char* what;
    Pose start;
    std::vector<Move> moves;
    std::vector<Piece> pieces;
};

struct Sample {
    Pose pose;
    double s = 0;
    bool reverse = false;
};

// The course every `step` metres, the start and the end included.
std::vector<Sample> sample(const Course& c, double step);
Pose end_pose(const Course& c);
bool ends_in_reverse(const Course& c);
double course_length(const Course& c);
// Where a piece stands and which way it faces.
Pose place(const Course& c, const Piece& p);

// A footprint on the ground: centre, heading, width across and length along.
struct Footprint {
    Pose pose;
    double width = 0, length = 0;
};
Footprint footprint_of(Kind k, Pose p);
bool overlap(const Footprint& a, const Footprint& b);
// The first obstacle the bus (grown by `margin` each side) meets on its
// course, as a line for the generator's log; empty when the course is clear.
std::string first_clash(const Course& c, const std::vector<Footprint>& fixed, double margin);

}  // namespace parts
