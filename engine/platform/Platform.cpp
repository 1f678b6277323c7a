/*
 * Carries out device requests, either for real or as log lines when headless. open_link passes an
 * address through check_link, then logs it, opens a browser tab, or has spawn_program start the
 * opener. The process ids of started openers stay in openers_ until reap collects them, which
 * happens at each open_link and running_openers call, or in wait_for_openers. Platform::of ties
 * the service to its runtime, and request_quit needs that tie to have an effect.
 */
#include "engine/platform/Platform.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Links.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

extern char** environ;

namespace engine {

namespace {
// Finished openers are reaped, so none is left a zombie.
void reap(std::vector<int>& pids, bool block) {
    // The index moves on only past a program still running; after an erase the next id has slid
    // into place i.
    for (std::size_t i = 0; i < pids.size();) {
        int status = 0;
        pid_t done;
        // A signal can interrupt the wait, so it is repeated. With block set, waitpid never
        // returns 0 and the list ends up empty.
        do done = waitpid(pids[i], &status, block ? 0 : WNOHANG);
        while (done < 0 && errno == EINTR);
        if (done == 0) {
            ++i;
            continue;
        }
        // Finished, or no longer our child: either way nothing to wait for.
        pids.erase(pids.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// Owns the two spawn objects for one start. ok is true only when both were initialised, and the
// destructor relies on it; a copy would destroy them twice, so copying is off.
struct SpawnSetup {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    bool ok = false;
    SpawnSetup() {
        if (posix_spawn_file_actions_init(&actions) != 0) return;
        if (posix_spawnattr_init(&attr) != 0) {
            // ok is still false here, so the destructor will skip this object and it has to be
            // released now.
            posix_spawn_file_actions_destroy(&actions);
            return;
        }
        ok = true;
    }
    ~SpawnSetup() {
        if (!ok) return;
        posix_spawnattr_destroy(&attr);
        posix_spawn_file_actions_destroy(&actions);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
};
#ifdef __EMSCRIPTEN__
// A page opens links in a new tab, with no way back into the game's page.
EM_JS(void, web_open_tab, (const char* url), { window.open(UTF8ToString(url), "_blank", "noopener,noreferrer"); });

// Some browsers have no navigator.vibrate; there the call does nothing.
EM_JS(void, web_vibrate, (int ms), {
    if (navigator.vibrate) navigator.vibrate(ms);
});
#endif
}  // namespace

// On failure pid is left as it was and error holds the reason. On success the caller owns the
// child and must wait for it, as open_link does through openers_.
bool spawn_program(const std::vector<std::string>& argv, int& pid, std::string& error) {
    if (argv.empty() || argv[0].empty()) {
        error = "no program to start";
        return false;
    }
    SpawnSetup setup;
    if (!setup.ok) {
        error = "cannot prepare the start";
        return false;
    }
    // Reading standard input gives the child end of file at once, so it cannot take input meant
    // for this process.
    posix_spawn_file_actions_addopen(&setup.actions, 0, "/dev/null", O_RDONLY, 0);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    // The saved store's file and the like are none of the browser's business.
    posix_spawn_file_actions_addclosefrom_np(&setup.actions, 3);
#endif
    // The child starts with a clean signal state, whatever this process blocks.
    sigset_t none;
    sigemptyset(&none);
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setsigmask(&setup.attr, &none);
    posix_spawnattr_setsigdefault(&setup.attr, &all);
    // Without these flags the two signal sets above would be ignored.
    posix_spawnattr_setflags(&setup.attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    // The pointers borrow the strings in argv, which stay unchanged until posix_spawnp returns.
    // The const_cast only fits the C signature.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t child = 0;
    const int rc = posix_spawnp(&child, args[0], &setup.actions, &setup.attr, args.data(), environ);
    // posix_spawnp returns the error number itself, so strerror takes rc and not errno.
    if (rc != 0) {
        error = "cannot start '" + printable_for_log(argv[0]) + "': " + std::strerror(rc);
        return false;
    }
    pid = child;
    return true;
}

Platform& Platform::of(Runtime& runtime) {
    Platform& platform = runtime.services().get<Platform>();
    platform.runtime_ = &runtime;
    return platform;
}

void Platform::collect_openers(bool block) { reap(openers_, block); }

bool Platform::load_settings(const std::string& path) {
    std::string error;
    if (load_platform_settings(path, settings_, error)) return true;
    Log::error("PLATFORM: settings: " + error);
    return false;
}

LinkResult Platform::open_link(const std::string& url) {
    collect_openers(false);
    const LinkCheck check = check_link(url);
    if (!check.ok) {
        // A refused address may hold control characters, so it is escaped for the log. The lines
        // below print url as it is, because check_link has already ruled those out.
        Log::warning("PLATFORM: link refused (" + check.reason + "): '" + printable_for_log(url) + "'");
        return LinkResult::rejected;
    }
    // Comes after the check, so a headless run refuses the same addresses as a windowed one.
    if (headless_) {
        Log::info("PLATFORM: open link " + url);
        return LinkResult::logged;
    }
#ifdef __EMSCRIPTEN__
    web_open_tab(url.c_str());
    Log::info("PLATFORM: opened link " + url);
    return LinkResult::opened;
#endif
    int pid = 0;
    std::string error;
    if (!spawn_program({settings_.opener, url}, pid, error)) {
        Log::error("PLATFORM: cannot open link " + url + ": " + error);
        return LinkResult::failed;
    }
    // From here "opened" means the opener started, not that a page was shown; its exit status is
    // not looked at.
    openers_.push_back(pid);
    Log::info("PLATFORM: opened link " + url);
    return LinkResult::opened;
}

std::size_t Platform::running_openers() {
    collect_openers(false);
    return openers_.size();
}

void Platform::wait_for_openers() { collect_openers(true); }

void Platform::request_quit() {
    Log::info("PLATFORM: quit");
    if (runtime_) runtime_->request_quit();
}

// A hook, once set, replaces both the log line and the browser's vibration. Without one a windowed
// browser run logs and also vibrates for 40 ms.
void Platform::vibrate() {
    if (headless_ || !vibrate_hook_) {
        Log::info("PLATFORM: vibrate");
#ifdef __EMSCRIPTEN__
        if (!headless_) web_vibrate(40);
#endif
        return;
    }
    vibrate_hook_();
}

}  // namespace engine
