#pragma once
// The clocks a level shows: the time played so far, and the limit counted
// down as whole minutes and the seconds left of the current one. Every
// mode's controller and countdown draws them the same way.
#include <string>

namespace game::clock {

// "mm:ss" of a time in seconds: whole minutes, the seconds rounded with a
// half to the even neighbour, a rounded 60 carried into the minutes.
std::string elapsed_text(float total_seconds);

// The two numbers elapsed_text shows, so a caller can tell whether the text
// would change without writing it.
struct Elapsed {
    long long minutes = 0;
    long long seconds = 0;
    bool operator==(const Elapsed&) const = default;
};
Elapsed elapsed_parts(float total_seconds);
std::string elapsed_text(const Elapsed& parts);

// One frame of a countdown that starts at `minutes` whole minutes and 0
// seconds: a new minute starts full when the seconds run out (what went
// below zero is dropped). True once the minutes have reached -1.
bool count_down(float& minutes, float& seconds, float dt);

// "mm:ss" of the countdown, both parts rounded to whole numbers.
std::string countdown_text(float minutes, float seconds);

}  // namespace game::clock
