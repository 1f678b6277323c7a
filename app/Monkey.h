#pragma once
// The monkey: a seeded stream of random player input (touches, swipes,
// keys, pedals and wheel, tilt, taps on whatever buttons are on the screen)
// across every scene a player can reach, with the game's promises checked
// after every event. The same seed plays the same run.
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

namespace app {

class Session;

struct MonkeyPlan {
    std::uint64_t events = 0;
    std::uint64_t seed = 0;
    double dt = 1.0 / 60.0;
};

// A fresh session on the monkey's own save folder, its content prepared and
// its first scene loaded; nullptr with a reason. Called again after the
// player quits: the game starts over from what it saved.
using SessionMaker = std::function<std::unique_ptr<Session>(std::string& error)>;

// Prints the seed, then either one closing line or the first broken
// promise with the events that led to it. 0 when every promise held, 1
// when one broke, 2 when no session could be made.
int run_monkey(const MonkeyPlan& plan, const SessionMaker& make, std::ostream& out);

}  // namespace app
