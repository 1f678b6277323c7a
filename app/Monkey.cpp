/*
 * Plays the game with random input from a seeded generator and stops at the first broken promise.
 * Each event feeds input or changes state, runs some frames and returns a description; the run
 * then gathers what the game shows, from log lines to object count and memory, and lets the watch
 * judge it together with the store. When the game quits, a new session replaces the old one while
 * the watch and counters carry on. A failure prints the seed and the latest events, so that the
 * run can be repeated.
 */
#include "app/Monkey.h"

#include <deque>
#include <random>
#include <set>
#include <sstream>

#include "app/MonkeyWatch.h"
#include "app/Session.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/store/Store.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Ui.h"
#include "engine/vehicle/OnScreenControls.h"
#include "game/parking/ParkingAutopilot.h"
#include "game/pickdrop/Autopilot.h"
#include "game/state/SavedKeys.h"
#include "game/state/SceneTable.h"

namespace app {

namespace {

// Events shown when a promise breaks.
constexpr std::size_t kShownEvents = 25;
// The touch ids the monkey's fingers use, clear of the scenario runner's.
constexpr int kFinger = 41;
// Picked by index, so adding, removing or moving an entry changes what an existing seed plays.
const char* const kKeys[] = {"escape", "up",    "down", "left", "right",  "w",   "a",    "s",
                             "d",      "space", "return", "p",  "f11",    "tab", "backspace"};
const char* const kPadButtons[] = {"a", "b", "x", "y", "start", "back", "dpad_up", "dpad_down"};
const char* const kPadAxes[] = {"left_x", "left_y", "trigger_right", "trigger_left"};

// One run from start to verdict. Random choices all draw from one generator, so an additional draw
// anywhere shifts each choice after it and older seeds no longer replay the same events.
class Monkey {
public:
    Monkey(const MonkeyPlan& plan, const SessionMaker& make, std::ostream& out)
        : plan_(plan), make_(make), out_(out), random_(plan.seed) {}

    // Returns 0 when every event passed, 1 when a promise broke or a restart failed, and 2 when
    // the first session could not be made.
    int run() {
        out_ << "MONKEY: seed " << plan_.seed << ", " << plan_.events << " events" << std::endl;
        std::string error;
        if (!start(error)) {
            out_ << "MONKEY: cannot start: " << error << std::endl;
            return 2;
        }
        // Made once, from the first session's store, and kept across restarts, so later checks can
        // be compared with what came before a quit.
        watch_.emplace(session_->store());
        for (std::uint64_t n = 1; n <= plan_.events; ++n) {
            // Taken before the event, so the check sees the lines logged by the event itself and
            // by a restart that follows it.
            const std::uint64_t log_mark = engine::Log::total_written();
            std::string what = play_one(error);
            // Recorded before either check, so the event that broke something is the last one in
            // the printed list.
            remember(n, what);
            // This must come before the watch's check: after a failed restart there is no session,
            // and both the store and the sight need one.
            if (!error.empty()) return broken(n, "the game could not start again: " + error);
            if (std::string promise = watch_->check(session_->store(), sight(log_mark)); !promise.empty())
                return broken(n, promise);
        }
        out_ << "MONKEY: seed " << plan_.seed << ": " << plan_.events << " events in " << frames_run_ << " frames, "
             << scene_changes_ << " scene changes, " << restarts_ << " restarts, " << reports_ << " rewards, unlocks and purchases, every promise held; scenes seen:";
        for (const std::string& name : scenes_seen_) out_ << ' ' << name;
        out_ << std::endl;
        return 0;
    }

private:
    bool start(std::string& error) {
        // The old session is destroyed before the next is made, so two never hold the save folder
        // at once.
        session_.reset();
        session_ = make_(error);
        return session_ != nullptr;
    }

    engine::Runtime& runtime() { return session_->runtime(); }
    engine::Input& input() { return engine::Input::of(runtime()); }

    // A whole number from 0 to below - 1, so below must be at least 1; callers choosing from a
    // list check first that it is not empty. The standard leaves the distribution's algorithm to
    // the library, so a seed may play differently with another standard library.
    int pick(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random_); }
    float between(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random_); }

    // Runs up to n frames but stops once the game asks to quit, so an event may get fewer frames
    // than its description says.
    void frames(int n) {
        for (int i = 0; i < n && !runtime().quit_requested(); ++i) {
            const engine::Scene* before = runtime().scene();
            runtime().run_frame(plan_.dt);
            ++frames_run_;
            // A scene change is seen as a different scene pointer after the frame.
            if (runtime().scene() != before) ++scene_changes_;
        }
    }

    std::string scene_name() {
        const engine::Scene* scene = runtime().scene();
        return scene ? scene->name() : std::string("(none)");
    }

    // One event, described for the record; after a quit the game starts again.
    std::string play_one(std::string& error) {
        std::string what = "[" + scene_name() + "] " + act();
        scenes_seen_.insert(scene_name());
        if (runtime().quit_requested()) {
            what += "; the game quit and starts again";
            ++restarts_;
            // The new session's first scene counts as seen as well. If the start fails, the reason
            // stays in error and ends the run.
            if (start(error)) scenes_seen_.insert(scene_name());
        }
        return what;
    }

    // One roll out of 1000 picks the event, and each limit is the running total of the shares so
    // far. Taps have 350 rolls, or 35 percent, touches 150 and swipes 100, while drive_well has
    // only 885 and 886, or 0.2 percent. The 113 rolls from 887 up just wait 1 to 20 frames. To
    // change one share, move the later limits too.
    std::string act() {
        const int roll = pick(1000);
        if (roll < 350) return tap_button();
        if (roll < 500) return touch();
        if (roll < 600) return swipe();
        if (roll < 690) return key();
        if (roll < 790) return pedals();
        if (roll < 820) return slide();
        if (roll < 840) return tilt();
        if (roll < 860) return gamepad();
        if (roll < 875) return turn_screen();
        if (roll < 880) return lose_focus();
        if (roll < 885) return jump();
        if (roll < 887) return drive_well();
        const int n = 1 + pick(20);
        frames(n);
        return "wait " + std::to_string(n) + " frames";
    }

    // A point from 0 to one less than the screen size on each axis, using the size at the moment
    // of the call, which turn_screen may have changed.
    engine::Vec2 anywhere() {
        const engine::Vec2 screen = engine::screen_size(runtime());
        return {between(0.0f, screen.x - 1.0f), between(0.0f, screen.y - 1.0f)};
    }

    // Fractions are cut off for the record only; the touch was fed the exact position.
    std::string at(engine::Vec2 p) {
        return "(" + std::to_string(static_cast<int>(p.x)) + ", " + std::to_string(static_cast<int>(p.y)) + ")";
    }

    // A finger down and up again on the middle of a button on the screen, as a player taps it.
    std::string tap_button() {
        std::vector<engine::Button*> usable;
        for (engine::Button* b : runtime().find_components<engine::Button>())
            if (b->can_use()) usable.push_back(b);
        // With nothing to tap, a touch anywhere takes the turn, so the event still does something.
        if (usable.empty()) return touch();
        engine::Object& object = usable[static_cast<std::size_t>(pick(static_cast<int>(usable.size())))]->object();
        // Path and position are copied before any frame runs, since the tap may load another scene
        // and take the button with it.
        const std::string path = object.path();
        engine::UiRect rect;
        if (!engine::ui_rect(object, rect)) return "no rectangle for '" + path + "'";
        const engine::Vec2 p = rect.center();
        input().feed_touch(kFinger, engine::TouchPhase::began, p);
        // A frame between down and up lets the game see the press before the release.
        frames(1);
        input().feed_touch(kFinger, engine::TouchPhase::ended, p);
        frames(1);
        return "tap '" + path + "' at " + at(p);
    }

    std::string touch() {
        const engine::Vec2 p = anywhere();
        const int held = 1 + pick(12);
        input().feed_touch(kFinger, engine::TouchPhase::began, p);
        frames(held);
        input().feed_touch(kFinger, engine::TouchPhase::ended, p);
        frames(1);
        return "touch " + at(p) + " for " + std::to_string(held) + " frames";
    }

    std::string swipe() {
        engine::Vec2 p = anywhere();
        const std::string from = at(p);
        const int steps = 2 + pick(10);
        // One step is drawn for the whole swipe, so the finger moves in a straight line. Nothing
        // keeps it on the screen: ten steps of 80 pixels can carry it 800 away, so drags beyond
        // the edge are tried too.
        const engine::Vec2 step(between(-80.0f, 80.0f), between(-80.0f, 80.0f));
        input().feed_touch(kFinger, engine::TouchPhase::began, p);
        frames(1);
        for (int i = 0; i < steps; ++i) {
            p += step;
            input().feed_touch(kFinger, engine::TouchPhase::moved, p);
            frames(1);
        }
        input().feed_touch(kFinger, engine::TouchPhase::ended, p);
        frames(1);
        return "swipe from " + from + " to " + at(p);
    }

    std::string key() {
        const std::string name = kKeys[pick(static_cast<int>(std::size(kKeys)))];
        const int held = 1 + pick(10);
        input().feed_key(name, true);
        frames(held);
        // The release is fed even if the frames stopped early, and one more frame lets the game
        // see it.
        input().feed_key(name, false);
        frames(1);
        return "key '" + name + "' for " + std::to_string(held) + " frames";
    }

    std::string pedals() {
        auto* pad = runtime().find_component<engine::VehicleControls>(true);
        // A scene without vehicle controls gets a key press instead.
        if (!pad) return key();
        engine::DriverInput held;
        held.throttle = between(-1.0f, 1.0f);
        held.steer = between(-1.0f, 1.0f);
        // The brake is used about one time in four; otherwise it would work against the throttle
        // in nearly every event.
        held.brake = pick(4) == 0 ? between(0.0f, 1.0f) : 0.0f;
        const int n = 5 + pick(30);
        pad->hold(held);
        frames(n);
        // The scene may have changed meanwhile, taking the controls with it.
        if (auto* still = runtime().find_component<engine::VehicleControls>(true)) still->release_hold();
        std::ostringstream text;
        text << "pedals " << held.throttle << " wheel " << held.steer << " brake " << held.brake << " for " << n
             << " frames";
        return text.str();
    }

    std::string slide() {
        std::vector<engine::Slider*> usable;
        for (engine::Slider* s : runtime().find_components<engine::Slider>())
            if (s->can_use()) usable.push_back(s);
        if (usable.empty()) return touch();
        engine::Slider* slider = usable[static_cast<std::size_t>(pick(static_cast<int>(usable.size())))];
        const float value = between(slider->min_value, slider->max_value);
        // Read before the frame, which may destroy the slider.
        const std::string path = slider->object().path();
        slider->set_value(value);
        frames(1);
        return "slide '" + path + "' to " + std::to_string(value);
    }

    std::string tilt() {
        const engine::Vec3 g(between(-10.0f, 10.0f), between(-10.0f, 10.0f), between(-10.0f, 10.0f));
        // Nothing here feeds a level reading afterwards, so the tilt is not undone by this event.
        input().feed_tilt(g);
        frames(1 + pick(10));
        return "tilt";
    }

    std::string gamepad() {
        input().feed_gamepad_connected(true);
        if (pick(2) == 0) {
            const std::string axis = kPadAxes[pick(static_cast<int>(std::size(kPadAxes)))];
            input().feed_gamepad_axis(axis, between(-1.0f, 1.0f));
            frames(1 + pick(10));
            // The axis is centred without a frame of its own; the next event's frames are the
            // first to run with it.
            input().feed_gamepad_axis(axis, 0.0f);
            return "gamepad axis '" + axis + "'";
        }
        const std::string button = kPadButtons[pick(static_cast<int>(std::size(kPadButtons)))];
        input().feed_gamepad_button(button, true);
        frames(1 + pick(5));
        input().feed_gamepad_button(button, false);
        frames(1);
        return "gamepad button '" + button + "'";
    }

    std::string turn_screen() {
        const bool portrait = pick(2) == 0;
        // The new size stays for the events that follow, which then pick their points within it.
        engine::set_screen_size(runtime(), portrait ? engine::Vec2(720.0f, 1280.0f) : engine::Vec2(1280.0f, 720.0f));
        frames(1);
        return portrait ? "screen 720x1280" : "screen 1280x720";
    }

    std::string lose_focus() {
        input().feed_focus_lost();
        frames(1);
        return "focus lost";
    }

    // To reach every mode and level in bounded time: the menu's choice of a
    // mode and level made at once, then the scene loaded as the menu loads it.
    std::string jump(int kind = -1) {
        engine::Store& store = runtime().store();
        // Kinds 0 to 2 are the playable modes and 3 is the main menu; the default of -1 draws one
        // of the four.
        if (kind < 0) kind = pick(4);
        std::string what;
        int scene = game::scenes::main_menu;
        if (kind == 0) {
            store.set_int(game::keys::mode, pick(2));
            // Levels count from 1, so 1 + pick(20) gives 1 to 20. The level must be stored before
            // the scene is loaded, as it is the stored value that stands for the menu's choice.
            store.set_int(game::keys::level_no, 1 + pick(20));
            scene = game::scenes::pick_and_drop;
            what = "pick-and-drop level " + std::to_string(store.get_int(game::keys::level_no)) +
                   (store.get_int(game::keys::mode) == 1 ? " (free mode)" : "");
        } else if (kind == 1) {
            store.set_int(game::keys::parking_level_no, 1 + pick(10));
            scene = game::scenes::parking;
            what = "parking level " + std::to_string(store.get_int(game::keys::parking_level_no));
        } else if (kind == 2) {
            store.set_int(game::keys::level_no, 1 + pick(15));
            scene = game::scenes::timed_parking;
            what = "timed parking level " + std::to_string(store.get_int(game::keys::level_no));
        } else {
            what = "the main menu";
        }
        runtime().load_scene(scene);
        frames(2);
        return "jump to " + what;
    }

    // Random input seldom finishes a level: now and then the autopilot
    // drives until the level ends, so that rewards and unlocks happen too.
    std::string drive_well() {
        // Drawing from three kinds leaves out the main menu, where there is no level to drive.
        std::string what = jump(pick(3)) + ", then ";
        const engine::Scene* scene = runtime().scene();
        auto pilots = runtime().find_components<game::Autopilot>(true);
        auto parking = runtime().find_components<game::ParkingAutopilot>(true);
        if (pilots.empty() && parking.empty()) return what + "no autopilot";
        for (game::Autopilot* p : pilots) p->switch_on();
        for (game::ParkingAutopilot* p : parking) p->switch_on();
        int n = 0;
        constexpr int kMostFrames = 60 * 60;
        // Driving ends when the scene changes, time stops, the game quits or 3600 frames have run,
        // which is one minute of game time at 60 frames a second.
        while (n < kMostFrames && runtime().scene() == scene && runtime().time_scale() > 0.0f &&
               !runtime().quit_requested()) {
            frames(1);
            ++n;
        }
        if (runtime().scene() == scene) {
            // Looked up again rather than taken from the lists above, whose pilots may have been
            // destroyed during the drive.
            for (game::Autopilot* p : runtime().find_components<game::Autopilot>(true)) p->switch_off();
            for (game::ParkingAutopilot* p : runtime().find_components<game::ParkingAutopilot>(true)) p->switch_off();
        }
        return what + "the autopilot drives for " + std::to_string(n) + " frames";
    }

    MonkeySight sight(std::uint64_t log_mark) {
        MonkeySight s;
        const auto& lines = engine::Log::lines();
        // The log may keep only its latest lines, so the number of the first kept line is the
        // total minus those kept. With 5000 written and 1000 kept that is 4000: a mark of 4990
        // starts at index 990, while a mark of 3900 starts at index 0 because the 100 lines
        // between are gone.
        const std::uint64_t first_kept = engine::Log::total_written() - lines.size();
        for (std::uint64_t i = std::max(log_mark, first_kept) - first_kept; i < lines.size(); ++i)
            s.log.push_back(lines[static_cast<std::size_t>(i)].text);
        for (const std::string& line : s.log)
            if (line.compare(0, 10, "PROGRESS: ") == 0) ++reports_;
        s.time_scale = runtime().time_scale();
        s.scene = scene_name();
        if (const engine::Scene* scene = runtime().scene())
            scene->visit_objects([&s](engine::Object*) {
                ++s.objects;
                return true;
            });
        s.resident_bytes = resident_bytes();
        return s;
    }

    void remember(std::uint64_t n, const std::string& what) {
        recent_.push_back("#" + std::to_string(n) + " " + what);
        // The oldest event goes once there are more than 25, so memory stays bounded however long
        // the run is.
        if (recent_.size() > kShownEvents) recent_.pop_front();
    }

    int broken(std::uint64_t n, const std::string& promise) {
        out_ << "MONKEY: seed " << plan_.seed << ": broken after event " << n << ": " << promise << std::endl;
        out_ << "MONKEY: the last " << recent_.size() << " events:" << std::endl;
        for (const std::string& line : recent_) out_ << "  " << line << std::endl;
        return 1;
    }

    MonkeyPlan plan_;
    // Held by reference, so the caller's maker must last as long as the run; restarts call it
    // again.
    const SessionMaker& make_;
    std::ostream& out_;
    std::mt19937_64 random_;
    std::unique_ptr<Session> session_;
    // Optional because it needs the store of a session that has started.
    std::optional<MonkeyWatch> watch_;
    std::deque<std::string> recent_;
    std::set<std::string> scenes_seen_;
    std::uint64_t frames_run_ = 0, scene_changes_ = 0, restarts_ = 0, reports_ = 0;
};

}  // namespace

int run_monkey(const MonkeyPlan& plan, const SessionMaker& make, std::ostream& out) {
    // The player is a temporary, so its last session is closed before this returns and the caller
    // may then delete the save folder.
    return Monkey(plan, make, out).run();
}

}  // namespace app
