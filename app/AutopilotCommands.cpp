/*
 * Adds the scenario command that turns autopilots on or off, for pick-and-drop and parking pilots
 * alike, in the running scene and as the pick-and-drop default.
 */
#include "app/AutopilotCommands.h"

#include "engine/core/Runtime.h"
#include "game/parking/ParkingAutopilot.h"
#include "game/pickdrop/Autopilot.h"

namespace app {

namespace {

template <class Pilot>
void switch_to(Pilot& pilot, bool on) {
    if (on)
        pilot.switch_on();
    else
        pilot.switch_off();
}

// On for the running scene and for every scene loaded after it, until off.
CommandResult autopilot(ScenarioContext& c) {
    const Token& word = c.arg(0);
    // A quoted word is refused even when it reads on or off, so autopilot "on" gets the usage
    // line.
    if (word.quoted || (word.text != "on" && word.text != "off"))
        return CommandResult::failure("usage: autopilot on|off");
    const bool on = word.text == "on";
    game::Autopilot::set_engaged_by_default(c.runtime(), on);
    // Pilots already in the running scene are switched one by one, beside the default set above.
    for (game::Autopilot* pilot : c.runtime().find_components<game::Autopilot>(true)) switch_to(*pilot, on);
    for (game::ParkingAutopilot* pilot : c.runtime().find_components<game::ParkingAutopilot>(true))
        switch_to(*pilot, on);
    return CommandResult::success();
}

}  // namespace

void add_autopilot_commands(ScenarioCommands& commands) {
    commands.add("autopilot", {"autopilot on|off", 1, 1, false, autopilot});
}

}  // namespace app
