#pragma once
// The level tables of the two parking grounds, easiest first.
#include <vector>

#include "ParkCourse.h"

namespace parts {

struct ParkLevel {
    Course course;
    int target_seconds;  // three stars at or under it
};

// Ten levels of the parking ground: obstacles are solid and fail on contact.
const std::vector<ParkLevel>& parking_levels();
// Fifteen levels of the timed ground: obstacles blow the bus up.
const std::vector<ParkLevel>& timed_levels();

// Writes parking.json and timed_parking.json into `dir`; false (said on stderr) when a level does not fit.
bool write_parking_scenes(const char* dir);

}  // namespace parts
