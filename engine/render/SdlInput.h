#pragma once
// Feeds SDL events into engine::Input: the mouse (which Input turns into a
// touch), real touches, keys, game controllers and the accelerometer.
//
// Key names are SDL's scancode names in lower case with spaces as
// underscores ("escape", "left_shift", "up", "w", "space", "return"); the
// phone back button also reads as "escape", the back key of the game.
// Controller buttons use SDL's names ("a", "b", "start", "dpup", ...);
// stick axes are -1..1 with up and right positive, triggers 0..1.
#include <SDL.h>

#include <map>
#include <string>

#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace engine {

class SdlInput {
public:
    explicit SdlInput(Input& input);
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Opens the accelerometers there are (controllers come as events).
    void open_sensors();
    // `points` is the window size in SDL's units and `pixels` the
    // framebuffer size, for screens where the two differ.
    void handle(const SDL_Event& event, Vec2 points, Vec2 pixels);

    static std::string key_name(SDL_Scancode code);

private:
    int touch_id(SDL_FingerID finger, bool begin);
    void close_all();

    Input& input_;
    std::map<SDL_FingerID, int> fingers_;
    std::map<SDL_JoystickID, SDL_GameController*> controllers_;
    std::map<SDL_SensorID, SDL_Sensor*> sensors_;
};

}  // namespace engine
