// How a launch without --headless decides between a window and the headless
// autopilot: from the display the environment names, never by SDL quietly
// picking its invisible surface, and with one line that says why there is
// no window.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/Display.h"
#include "tests/common/TempDir.h"

using ::testing::HasSubstr;
using ::testing::Not;
using testkit::TempDir;

namespace {

struct Launch {
    int exit_code = -1;
    std::string out;
    std::string err;
};

// The environment's display variables as given: a value, or unset (nullopt).
using DisplayEnv = std::map<std::string, std::optional<std::string>>;

Launch launch(const TempDir& dir, const DisplayEnv& env) {
    const std::string out_path = (dir / "out.txt").string(), err_path = (dir / "err.txt").string();
    std::vector<std::string> args = {BUSGAME_EXE, "--frames", "2", "--save-dir", (dir / "save").string()};
    const pid_t pid = fork();
    if (pid == 0) {
        const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || err < 0) _exit(127);
        dup2(out, 1);
        dup2(err, 2);
        for (const auto& [name, value] : env) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        // SDL's system libraries keep allocations for the process's life.
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    Launch run;
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
    run.out = testkit::read_bytes(out_path);
    run.err = testkit::read_bytes(err_path);
    return run;
}

std::vector<std::string> lines_with(const std::string& text, const std::string& part) {
    std::vector<std::string> found;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.find(part) != std::string::npos) found.push_back(line);
    return found;
}

// An X display number with no server behind it on this machine.
std::string unused_display() {
    for (int n = 7391;; ++n)
        if (!std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n))) return ":" + std::to_string(n);
}

constexpr const char* kFallback = "busgame: no display is available; the autopilot plays level 1 headless instead\n";

}  // namespace

TEST(DisplayChoice, NoWindowIsOneLineWithItsReasonThenTheHeadlessAutopilot) {
    const std::string nothing = unused_display();
    struct Case {
        const char* what;
        DisplayEnv env;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"no display named", {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", std::nullopt}},
         "busgame: no window: no display: DISPLAY and WAYLAND_DISPLAY are unset"},
        {"a display with nothing behind it",
         {{"DISPLAY", nothing}, {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", std::nullopt}},
         "busgame: no window: cannot open the display '" + nothing + "' (x11: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir("display");
        const Launch run = launch(dir, c.env);
        EXPECT_EQ(run.exit_code, 0) << run.err;
        EXPECT_EQ(run.out, kFallback);
        const std::vector<std::string> said = lines_with(run.err, "no window");
        ASSERT_EQ(said.size(), 1u) << run.err;
        EXPECT_EQ(said[0].rfind(c.reason, 0), 0u) << said[0];
    }
}

// A display that is there gives a window every time, not the invisible surface.
TEST(DisplayChoice, AWorkingDisplayAlwaysGivesAWindow) {
    if (const std::string why = testkit::no_display_reason(); !why.empty()) GTEST_SKIP() << why;
    if (const char* driver = std::getenv("SDL_VIDEODRIVER"); driver && *driver) GTEST_SKIP() << "SDL_VIDEODRIVER is set";
    for (int attempt = 0; attempt < 3; ++attempt) {
        SCOPED_TRACE(attempt);
        TempDir dir("display");
        const Launch run = launch(dir, {});
        EXPECT_EQ(run.exit_code, 0) << run.err;
        EXPECT_THAT(run.err, Not(HasSubstr("no window"))) << run.err;
        EXPECT_THAT(run.out, Not(HasSubstr("no display is available")));
    }
}
