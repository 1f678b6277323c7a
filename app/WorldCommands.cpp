/*
 * Drives the vehicle, places objects, checks where they are and how fast they go, and feeds
 * touches and keys. Numeric arguments are read as doubles by a shared helper, checked, and
 * narrowed to float when handed to the engine. Some commands leave state behind for later ones: a
 * driving hold lasts past its command and is given up by `drive off`, and the finger's place is
 * kept in the runtime's services, so that successive moves add up until the touch ends.
 */
#include "app/WorldCommands.h"

#include <cmath>
#include <cstdio>

#include "app/CommandArgs.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Layout.h"
#include "engine/vehicle/BusVehicle.h"
#include "engine/vehicle/OnScreenControls.h"

namespace app {

namespace {

using Result = CommandResult;

// Reads arguments first..first+n-1 as finite numbers.
bool numbers(ScenarioContext& c, std::size_t first, std::size_t n, double* out, std::string& error) {
    // `out` needs room for n values. Reading stops at the first bad argument, leaving the later
    // entries as they were.
    for (std::size_t i = 0; i < n; ++i)
        if (!number_arg(c.arg(first + i), out[i], error)) return false;
    return true;
}

bool unit_range(double v, const char* what, std::string& error) {
    // Both comparisons are false for a NaN, so it would be refused as well.
    if (v >= -1.0 && v <= 1.0) return true;
    error = std::string(what) + " must be from -1 to 1, got " + number_text(v);
    return false;
}

// The controls of the scene, hidden or not: a hidden one still takes the
// hold and still blocks it, as a player's hidden controls would.
engine::VehicleControls* controls(ScenarioContext& c) {
    return c.runtime().find_component<engine::VehicleControls>(true);
}

Result drive(ScenarioContext& c) {
    engine::VehicleControls* pad = controls(c);
    if (!pad) return Result::failure("the scene has no VehicleControls");
    // The one-argument form exists only for the bare word off: a quoted "off" or a single number
    // such as `drive 0.5` gets the usage message.
    if (c.args().size() == 1) {
        if (c.arg(0).text != "off" || c.arg(0).quoted)
            return Result::failure("usage: drive THROTTLE STEER [BRAKE] | drive off");
        pad->release_hold();
        return Result::success();
    }
    // The zeros stand in for a missing BRAKE: `drive 1 0` leaves v as 1, 0, 0. Three entries
    // suffice because the command is registered with at most three arguments.
    double v[3] = {0.0, 0.0, 0.0};
    std::string error;
    const std::size_t n = c.args().size();
    if (!numbers(c, 0, n, v, error) || !unit_range(v[0], "THROTTLE", error) || !unit_range(v[1], "STEER", error) ||
        !unit_range(v[2], "BRAKE", error))
        return Result::failure(error);
    // unit_range has already refused anything above 1, so only the negative half is left to
    // exclude: -0.5 passes there and stops here.
    if (v[2] < 0.0) return Result::failure("BRAKE must be from 0 to 1, got " + number_text(v[2]));
    engine::DriverInput input;
    input.throttle = static_cast<float>(v[0]);
    input.steer = static_cast<float>(v[1]);
    input.brake = static_cast<float>(v[2]);
    pad->hold(input);
    return Result::success();
}

Result teleport(ScenarioContext& c) {
    engine::Object* object = nullptr;
    std::string error;
    if (!c.resolver().object(c.arg(0).text, object, error)) return Result::failure(error);
    double v[4];
    // Arguments 1 to 4 are X, Y, Z and YAW: `teleport Bus 10 0 5 90` gives v = 10, 0, 5, 90. They
    // are read before anything moves, so a bad number leaves the object in place.
    if (!numbers(c, 1, 4, v, error)) return Result::failure(error);
    const engine::Vec3 position(static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]));
    // A rigid body on the object itself does the moving and takes position and yaw together;
    // bodies on children are not looked for, unlike in expect_speed.
    if (auto* body = object->get<engine::RigidBody>()) {
        body->teleport(position, static_cast<float>(v[3]));
    } else {
        object->set_position(position);
        object->set_rotation(engine::rotation_from_yaw(static_cast<float>(v[3])));
    }
    return Result::success();
}

Result expect_near(ScenarioContext& c) {
    engine::Object* object = nullptr;
    std::string error;
    if (!c.resolver().object(c.arg(0).text, object, error)) return Result::failure(error);
    double v[4];
    if (!numbers(c, 1, 4, v, error)) return Result::failure(error);
    const engine::Vec3 at = object->position();
    // Height counts as well, and the radius is inclusive: an object at (3, 0, 4) is 5 away from
    // the origin and passes with RADIUS 5.
    const double distance = glm::length(at - engine::Vec3(v[0], v[1], v[2]));
    if (distance <= v[3]) return Result::success();
    return Result::mismatch("within " + number_text(v[3]) + " of (" + number_text(v[0]) + ", " + number_text(v[1]) +
                                ", " + number_text(v[2]) + ")",
                            "(" + number_text(at.x) + ", " + number_text(at.y) + ", " + number_text(at.z) + "), " +
                                number_text(distance) + " away");
}

// km/h: a vehicle's forward speed (negative in reverse), else a body's speed.
Result expect_speed(ScenarioContext& c) {
    engine::Object* object = nullptr;
    std::string error;
    if (!c.resolver().object(c.arg(0).text, object, error)) return Result::failure(error);
    double v[2];
    if (!numbers(c, 1, 2, v, error)) return Result::failure(error);
    double speed;
    // Children are searched too, and the vehicle is tried first, because only its speed carries
    // the sign for reverse.
    if (auto* bus = object->get_in_children<engine::BusVehicle>(true))
        speed = bus->speed_kmh();
    else if (auto* body = object->get_in_children<engine::RigidBody>(true))
        speed = body->speed_kmh();
    else
        return Result::failure("'" + object->path() + "' has no vehicle and no rigid body");
    // MIN and MAX are both included and widened by kTolerance. For reversing, MIN is the more
    // negative number: -7 km/h passes `expect-speed Bus -10 -5`.
    if (speed >= v[0] - kTolerance && speed <= v[1] + kTolerance) return Result::success();
    return Result::mismatch("a speed from " + number_text(v[0]) + " to " + number_text(v[1]) + " km/h",
                            number_text(speed) + " km/h");
}

// The scenario's own finger; it goes down at the middle of the screen.
constexpr int kFinger = 0;
// Where the scenario's finger is, kept with the runtime it touches.
struct ScenarioFinger {
    bool down = false;
    engine::Vec2 at{0.0f};
};
// Returns a reference, so what one command changes is there for the next.
ScenarioFinger& finger_of(ScenarioContext& c) { return c.runtime().services().get<ScenarioFinger>(); }

Result touch_move(ScenarioContext& c) {
    double d[2];
    std::string error;
    if (!numbers(c, 0, 2, d, error)) return Result::failure(error);
    auto& input = engine::Input::of(c.runtime());
    ScenarioFinger& finger = finger_of(c);
    // A new touch begins when the scenario has no finger down, or when the input no longer knows
    // the touch although the scenario still records it as down.
    if (!finger.down || !input.find_touch(kFinger)) {
        finger.at = engine::screen_size(c.runtime()) * 0.5f;
        input.feed_touch(kFinger, engine::TouchPhase::began, finger.at);
        // Recorded before the frame runs, so that touch_end can still lift the finger if that
        // frame fails.
        finger.down = true;
        // The finger must be down for a frame before it can move.
        if (Result r = c.run_frames(1); !r.ok) return r;
    }
    // Moves are relative and add up. On a 1280 by 720 screen the finger starts at (640, 360);
    // `touch-move 100 -20` takes it to (740, 340), and the same command again to (840, 320).
    finger.at += engine::Vec2(static_cast<float>(d[0]), static_cast<float>(d[1]));
    input.feed_touch(kFinger, engine::TouchPhase::moved, finger.at);
    return Result::success();
}

// The touch ends where the last move left it. That place need not be reset, as the next touch_move
// starts from the middle again.
Result touch_end(ScenarioContext& c) {
    ScenarioFinger& finger = finger_of(c);
    if (!finger.down) return Result::failure("no finger is down");
    engine::Input::of(c.runtime()).feed_touch(kFinger, engine::TouchPhase::ended, finger.at);
    finger.down = false;
    return Result::success();
}

// The keys a keyboard delivers, named as the window names them (lower case, blanks as '_').
constexpr const char* kNamedKeys[] = {"up",        "down",      "left",       "right",       "space",
                                      "escape",    "return",    "tab",        "backspace",   "delete",
                                      "insert",    "home",      "end",        "pageup",      "pagedown",
                                      "left_shift", "right_shift", "left_ctrl", "right_ctrl", "left_alt",
                                      "right_alt"};

bool single_in(const std::string& name, char first, char last) {
    return name.size() == 1 && name[0] >= first && name[0] <= last;
}

// Accepts f1 to f12 only: f0 fails on its first digit, f13 on its last, and f20 because a
// two-digit number must start with 1.
bool function_key(const std::string& name) {
    if (name.size() < 2 || name.size() > 3 || name[0] != 'f' || name[1] < '1' || name[1] > '9') return false;
    if (name.size() == 2) return true;
    return name[1] == '1' && name[2] >= '0' && name[2] <= '2';
}

bool known_key(const std::string& name) {
    if (single_in(name, 'a', 'z') || single_in(name, '0', '9') || function_key(name)) return true;
    // The match is exact, so "Space" and "left shift" are unknown while "space" and "left_shift"
    // are found.
    for (const char* named : kNamedKeys)
        if (name == named) return true;
    return false;
}

// The named keys come from the table that known_key searches, but the ranges at the start are
// written by hand and must be changed along with it.
std::string known_keys_text() {
    std::string text = "a-z, 0-9, f1-f12";
    for (const char* named : kNamedKeys) text += std::string(", ") + named;
    return text;
}

// Unknown names are refused, so a misspelt key fails the command instead of being fed to the
// input. Nothing here lifts a key again: each `down` needs its own `up` command.
Result key(ScenarioContext& c) {
    const std::string& state = c.arg(1).text;
    if (state != "down" && state != "up") return Result::failure("usage: key NAME down|up");
    if (c.arg(0).text.empty()) return Result::failure("the key name is empty");
    if (!known_key(c.arg(0).text))
        return Result::failure("unknown key '" + c.arg(0).text + "'; the keys are " + known_keys_text());
    engine::Input::of(c.runtime()).feed_key(c.arg(0).text, state == "down");
    return Result::success();
}

}  // namespace

// drive allows one to three arguments to cover both of its forms and sorts them out itself; the
// other counts are fixed, and their handlers index arguments by them.
void add_world_commands(ScenarioCommands& commands) {
    commands.add("drive", {"drive THROTTLE STEER [BRAKE] | drive off", 1, 3, false, drive});
    commands.add("teleport", {"teleport TARGET X Y Z YAW", 5, 5, false, teleport});
    commands.add("expect-near", {"expect-near TARGET X Y Z RADIUS", 5, 5, true, expect_near});
    commands.add("expect-speed", {"expect-speed TARGET MIN MAX", 3, 3, true, expect_speed});
    commands.add("touch-move", {"touch-move DX DY", 2, 2, false, touch_move});
    commands.add("touch-end", {"touch-end", 0, 0, false, touch_end});
    commands.add("key", {"key NAME down|up", 2, 2, false, key});
}

}  // namespace app
