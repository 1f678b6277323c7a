/*
 * Times a launch of the windowed game up to the first presented main-menu frame with a button that
 * a click reaches, then words the result. Window hooks and the runtime's system calls stamp
 * moments on the steady clock, some of them also with the process's processor time. The stages
 * build on one another: the change to the menu scene freezes the last splash stamp, a later render
 * marks the menu as drawn, and only then does presenting look for a button. A hook that returns
 * false ends the run, with a result or at the time limit.
 */
#include "app/StartupBench.h"

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/Window.h"
#include "engine/ui/HitTest.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Ui.h"
#include "game/state/SceneTable.h"

namespace app {

namespace {

constexpr std::size_t kStartTimeField = 22;

// False as well while no scene is running; otherwise the scene's name alone decides.
bool is_menu(const engine::Runtime& runtime) {
    const engine::Scene* scene = runtime.scene();
    return scene && scene->name() == game::scenes::main_menu_name;
}

// A started, usable button of the scene that a click on its centre reaches.
std::string clickable_button(const engine::Scene& scene) {
    // Stays empty when no button qualifies, which presented() takes as "not ready yet".
    std::string found;
    const engine::Vec2 screen = engine::screen_size(scene.runtime());
    scene.visit_objects([&](engine::Object* o) {
        const auto* button = o->get<engine::Button>();
        engine::UiRect rect;
        if (!button || !button->started() || !button->can_use() || !engine::ui_rect(*o, screen, rect)) return true;
        // The hit test must return this very object, so a button covered by something else at its
        // centre is passed over.
        if (engine::hit_test(scene, rect.center(), screen).object != o) return true;
        found = o->path();
        return false;
    });
    return found;
}

// Covers all threads since the process started, so the difference of two readings is the work done
// between them; a failed clock reads as 0.
double process_cpu_seconds() {
    timespec t{};
    if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t) != 0) return 0.0;
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

std::string ms(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f ms", seconds * 1000.0);
    return text;
}

}  // namespace

std::optional<std::uint64_t> start_ticks_of_stat(const std::string& stat) {
    // The command name in parentheses may hold spaces and parentheses itself.
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) return std::nullopt;
    // In "7 (a) b) S 1 ..." the last ')' is the one after b, so reading starts at S, field 3, and
    // twenty reads leave field 22 in `field`.
    std::istringstream fields(stat.substr(close + 1));
    std::string field;
    // Field 3 (the state) is the first after the name.
    for (std::size_t n = 3; n <= kStartTimeField; ++n)
        if (!(fields >> field)) return std::nullopt;
    // Nineteen digits stay below the 64-bit limit of about 1.8e19, so stoull cannot throw for
    // range.
    if (field.empty() || field.find_first_not_of("0123456789") != std::string::npos || field.size() > 19)
        return std::nullopt;
    return std::stoull(field);
}

std::optional<double> seconds_since_process_start() {
    timespec now{};
    // The kernel keeps the start time on the clock that counts from boot.
    if (clock_gettime(CLOCK_BOOTTIME, &now) != 0) return std::nullopt;
    std::ifstream in("/proc/self/stat");
    std::string stat;
    if (!in || !std::getline(in, stat)) return std::nullopt;
    const std::optional<std::uint64_t> ticks = start_ticks_of_stat(stat);
    const long per_second = sysconf(_SC_CLK_TCK);
    if (!ticks || per_second <= 0) return std::nullopt;
    // At 100 ticks a second, a start at tick 12345 is 123.45 s after boot; with the clock at
    // 123.50 s the result is 0.05 s.
    const double since = static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9 -
                         static_cast<double>(*ticks) / static_cast<double>(per_second);
    if (since < 0.0) return std::nullopt;
    return since;
}

StartupBench::StartupBench(Clock::time_point main_start, std::optional<double> before_main)
    : main_start_(main_start), before_main_(before_main), app_ready_(Clock::now()), cpu_ready_(process_cpu_seconds()) {}

StartupBench::~StartupBench() {
    // The bench joins the systems only at the first frame, so there may be nothing to remove; the
    // runtime must still exist here if it did join.
    if (runtime_ && added_) runtime_->remove_system(this);
}

void StartupBench::attach(engine::WindowOptions& window, engine::Runtime& runtime) {
    runtime_ = &runtime;
    // The hooks hold `this`, so the bench has to outlive the window's calls to them.
    window.hooks.add({.opened = [this] { opened(); },
                      .frame_begins = [this](engine::Runtime& r) { return frame_begins(r); },
                      .presented = [this](engine::Runtime& r, const engine::DrawnFrame&) { return presented(r); }});
}

void StartupBench::opened() {
    window_open_ = Clock::now();
    cpu_window_open_ = process_cpu_seconds();
}

bool StartupBench::frame_begins(engine::Runtime& runtime) {
    // Joined now, after the renderer, so that the render point comes after the drawing.
    if (!added_) {
        runtime.add_system(this);
        added_ = true;
    }
    frame_start_ = Clock::now();
    if (menu_live_ && !menu_frame_start_) menu_frame_start_ = frame_start_;
    // Counted from the start of main, so the time before main does not use up the limit.
    if (since_main(frame_start_) > kGiveUpSeconds) {
        gave_up_ = true;
        return false;
    }
    return true;
}

void StartupBench::render(engine::Runtime& runtime) {
    const Clock::time_point now = Clock::now();
    // Overwritten at each render until the menu goes live; what remains is the last render before
    // the menu, where the splash's span ends.
    if (!menu_live_) {
        last_render_ = now;
        cpu_last_render_ = process_cpu_seconds();
    }
    if (menu_live_ && !menu_rendered_ && is_menu(runtime)) menu_rendered_ = now;
}

void StartupBench::scene_changed(engine::Runtime& runtime) {
    // Only the first arrival at the menu counts, so a later scene change cannot move the stamp or
    // the delay.
    if (menu_live_ || !is_menu(runtime)) return;
    menu_live_ = Clock::now();
    // Every scene before the menu was waiting out its designed delay.
    delay_ = runtime.clock().time;
}

bool StartupBench::presented(engine::Runtime& runtime) {
    // Taken before the search for a button, so the search does not lengthen the measured time.
    const Clock::time_point now = Clock::now();
    if (!first_frame_) {
        first_frame_ = now;
        cpu_first_frame_ = process_cpu_seconds();
    }
    if (!menu_rendered_ || !runtime.scene()) return true;
    button_ = clickable_button(*runtime.scene());
    // With no button reachable yet the loop goes on, and the next presented frame tries again.
    if (button_.empty()) return true;
    menu_ready_ = now;
    cpu_menu_ready_ = process_cpu_seconds();
    return false;
}

double StartupBench::since_main(Clock::time_point t) const {
    return std::chrono::duration<double>(t - main_start_).count();
}

std::string StartupBench::report() const {
    if (!finished()) {
        std::string why = gave_up_ ? "no main menu that takes clicks within 30 s"
                                   : "the window closed before the main menu took clicks";
        if (menu_live_ && !gave_up_) why += " (the menu was loaded)";
        return "STARTUP: no result: " + why;
    }
    const double before = before_main_.value_or(0.0);
    // With 0.02 s before main and the menu ready 2.28 s after it, `real` is 2.3 s; a delay of 2.0
    // s leaves 0.3 s, printed as "300.0 ms". An unknown time before main counts as 0.
    const double real = before + since_main(*menu_ready_);
    const double startup = real - delay_;
    const double boot_real = std::chrono::duration<double>(*last_render_ - *first_frame_).count();
    const auto span = [](Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a); };
    std::ostringstream out;
    out << "STARTUP: " << ms(startup) << " from launch to an interactive main menu, designed delay excluded (goal "
        << ms(0.3) << "); launch to menu " << ms(real) << " of which designed delay " << ms(delay_)
        << " (game time in the scenes before the menu)\n";
    out << "STARTUP: parts: before main " << (before_main_ ? ms(before) : std::string("unknown"))
        << ", main to set-up done " << ms(since_main(app_ready_)) << ", window and context "
        << ms(span(app_ready_, *window_open_).count()) << ", renderer and first splash frame "
        << ms(span(*window_open_, *first_frame_).count()) << ", splash on the screen " << ms(boot_real)
        << ", menu load " << ms(span(*last_render_, *menu_live_).count()) << ", first menu frame "
        << ms(span(*menu_live_, *menu_ready_).count()) << " (drawing it "
        << ms(span(*menu_frame_start_, *menu_rendered_).count()) << "); '" << button_ << "' takes a click\n";
    // The splash's frames during its wait and the window's opening left out.
    const double own_cpu = cpu_ready_ + (cpu_first_frame_ - cpu_window_open_) + (cpu_menu_ready_ - cpu_last_render_);
    // Three spans add up: up to set-up done, window open to first frame, and last splash render to
    // menu ready. Readings of 0.05, 0.12 to 0.20 and 0.90 to 1.00 give 0.05 + 0.08 + 0.10 = 0.23
    // s.
    out << "STARTUP: processor time of every thread, less the window and context and the splash on the screen: "
        << ms(own_cpu) << "\n";
    return out.str();
}

}  // namespace app
