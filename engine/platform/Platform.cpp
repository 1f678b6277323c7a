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

extern char** environ;

namespace engine {

namespace {
bool g_headless = true;
PlatformSettings& current_settings() {
    static PlatformSettings settings;
    return settings;
}
std::vector<int>& openers() {
    static std::vector<int> pids;
    return pids;
}
std::function<void()>& vibrate_hook() {
    static std::function<void()> hook;
    return hook;
}

void collect_openers(bool block) {
    auto& pids = openers();
    for (std::size_t i = 0; i < pids.size();) {
        int status = 0;
        pid_t done;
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

struct SpawnSetup {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    bool ok = false;
    SpawnSetup() {
        if (posix_spawn_file_actions_init(&actions) != 0) return;
        if (posix_spawnattr_init(&attr) != 0) {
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
}  // namespace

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
    posix_spawnattr_setflags(&setup.attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t child = 0;
    const int rc = posix_spawnp(&child, args[0], &setup.actions, &setup.attr, args.data(), environ);
    if (rc != 0) {
        error = "cannot start '" + printable_for_log(argv[0]) + "': " + std::strerror(rc);
        return false;
    }
    pid = child;
    return true;
}

bool Platform::headless() { return g_headless; }
void Platform::set_headless(bool headless) { g_headless = headless; }

const PlatformSettings& Platform::settings() { return current_settings(); }
void Platform::set_settings(const PlatformSettings& settings) { current_settings() = settings; }

bool Platform::load_settings(const std::string& path) {
    std::string error;
    if (load_platform_settings(path, current_settings(), error)) return true;
    Log::error("PLATFORM: settings: " + error);
    return false;
}

LinkResult Platform::open_link(const std::string& url) {
    collect_openers(false);
    const LinkCheck check = check_link(url);
    if (!check.ok) {
        Log::warning("PLATFORM: link refused (" + check.reason + "): '" + printable_for_log(url) + "'");
        return LinkResult::rejected;
    }
    if (g_headless) {
        Log::info("PLATFORM: open link " + url);
        return LinkResult::logged;
    }
    int pid = 0;
    std::string error;
    if (!spawn_program({current_settings().opener, url}, pid, error)) {
        Log::error("PLATFORM: cannot open link " + url + ": " + error);
        return LinkResult::failed;
    }
    openers().push_back(pid);
    Log::info("PLATFORM: opened link " + url);
    return LinkResult::opened;
}

std::size_t Platform::running_openers() {
    collect_openers(false);
    return openers().size();
}

void Platform::wait_for_openers() { collect_openers(true); }

void Platform::request_quit() {
    Runtime* runtime = Runtime::current();
    if (!runtime) {
        Log::warning("PLATFORM: quit requested with no runtime running");
        return;
    }
    Log::info("PLATFORM: quit");
    runtime->request_quit();
}

void Platform::vibrate() {
    if (g_headless || !vibrate_hook()) {
        Log::info("PLATFORM: vibrate");
        return;
    }
    vibrate_hook()();
}

void Platform::set_vibrate_hook(std::function<void()> hook) { vibrate_hook() = std::move(hook); }

}  // namespace engine
