#pragma once
// Scenario commands that ask the runtime's sound output (headless: the
// silent backend, which records every voice) what plays: expect-sound,
// expect-no-sound, expect-playing, expect-sound-volume, sound-mark.
#include "app/ScenarioRunner.h"

namespace app {

void add_sound_commands(ScenarioCommands& commands);

}  // namespace app
