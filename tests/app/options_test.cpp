/*
 * Tests the command line at two levels. The first tests call parse_options directly and look at
 * the options or the error text it returns. The later ones start the real executable in a child
 * process and judge its exit code and what it wrote to each stream. Every such run works inside a
 * temporary folder that holds its output and any saves, and some first place a copy of the game
 * there to see where it looks for its content.
 */
#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/Options.h"
#include "tests/common/Display.h"
#include "tests/common/TempDir.h"

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// The pointers in argv lead into args, so args must not change between filling argv and the return
// of parse_options. The count passed includes the program name.
app::ParsedOptions parse(std::vector<std::string> args) {
    args.insert(args.begin(), "busgame");
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    return app::parse_options(static_cast<int>(argv.size()), argv.data());
}

}  // namespace

TEST(Options, Defaults) {
    const auto p = parse({});
    ASSERT_TRUE(p.ok()) << p.error;
    EXPECT_FALSE(p.options.headless);
    EXPECT_FALSE(p.options.help);
    EXPECT_FALSE(p.options.version);
    EXPECT_TRUE(p.options.scenario.empty());
    EXPECT_TRUE(p.options.save_dir.empty());
    EXPECT_TRUE(p.options.start_scene.empty());
    EXPECT_DOUBLE_EQ(p.options.dt, 1.0 / 60.0);
    // No frame count is a state of its own, distinct from --frames 0, which gives a count of zero.
    EXPECT_FALSE(p.options.frames.has_value());
    EXPECT_EQ(p.options.multisample, -1) << "edge smoothing as the renderer chooses";
    EXPECT_EQ(p.options.argv0, "busgame");
}

TEST(Options, GoodCommandLines) {
    // Each case carries its own check, so a row looks at just the options it is about.
    struct Case {
        std::vector<std::string> args;
        std::function<void(const app::Options&)> check;
    };
    // A value may follow as the next argument or after an equals sign, where it may contain
    // spaces. When an option is repeated the last one counts: --dt 0.5 followed by --dt 0.25 gives
    // 0.25.
    const std::vector<Case> cases = {
        {{"--help"}, [](const app::Options& o) { EXPECT_TRUE(o.help); }},
        {{"-h"}, [](const app::Options& o) { EXPECT_TRUE(o.help); }},
        {{"--version"}, [](const app::Options& o) { EXPECT_TRUE(o.version); }},
        {{"--headless", "--scenario", "a.scn"},
         [](const app::Options& o) {
             EXPECT_TRUE(o.headless);
             EXPECT_EQ(o.scenario, "a.scn");
         }},
        {{"--scenario=b c.scn"}, [](const app::Options& o) { EXPECT_EQ(o.scenario, "b c.scn"); }},
        {{"--dt", "0"}, [](const app::Options& o) { EXPECT_EQ(o.dt, 0.0); }},
        {{"--dt", "0.02"}, [](const app::Options& o) { EXPECT_DOUBLE_EQ(o.dt, 0.02); }},
        {{"--dt=1e-3"}, [](const app::Options& o) { EXPECT_DOUBLE_EQ(o.dt, 0.001); }},
        {{"--save-dir", "/tmp/x"}, [](const app::Options& o) { EXPECT_EQ(o.save_dir, "/tmp/x"); }},
        {{"--start-scene", "MainMenu"}, [](const app::Options& o) { EXPECT_EQ(o.start_scene, "MainMenu"); }},
        {{"--start-scene", "2"}, [](const app::Options& o) { EXPECT_EQ(o.start_scene, "2"); }},
        {{"--frames", "0"}, [](const app::Options& o) { EXPECT_EQ(o.frames, 0u); }},
        {{"--headless", "--frames", "120"}, [](const app::Options& o) { EXPECT_EQ(o.frames, 120u); }},
        {{"--dt", "0.5", "--dt", "0.25"}, [](const app::Options& o) { EXPECT_DOUBLE_EQ(o.dt, 0.25); }},
        {{"--msaa", "0"}, [](const app::Options& o) { EXPECT_EQ(o.multisample, 0); }},
        {{"--msaa=8"}, [](const app::Options& o) { EXPECT_EQ(o.multisample, 8); }},
        {{"--bench-startup", "--window", "800x600"},
         [](const app::Options& o) {
             EXPECT_TRUE(o.bench_startup);
             EXPECT_EQ(o.window_width, 800);
         }},
    };
    for (const auto& c : cases) {
        const auto p = parse(c.args);
        // Stops at the first refused command line, so that no check judges the options of a failed
        // parse.
        ASSERT_TRUE(p.ok()) << ::testing::PrintToString(c.args) << ": " << p.error;
        c.check(p.options);
    }
}

TEST(Options, BadCommandLinesSayWhy) {
    // An argument such as --headless after --scenario is not taken as its value, yet -0.1 after
    // --dt is, and is then refused as a number. 1e400 is too large for a double, and
    // 99999999999999999999 does not fit in 64 bits. Conflicting options are refused in either
    // order, as the rows with --bench-startup first and last show.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"-x"}, "unknown option '-x'"},
        {{"--help=yes"}, "unknown option '--help=yes'"},
        {{"stray"}, "unexpected argument 'stray'"},
        {{"--scenario"}, "--scenario: missing value"},
        {{"--scenario", "--headless"}, "--scenario: missing value"},
        {{"--scenario="}, "--scenario: the value is empty"},
        {{"--save-dir"}, "--save-dir: missing value"},
        {{"--start-scene"}, "--start-scene: missing value"},
        {{"--dt"}, "--dt: missing value"},
        {{"--dt", "-0.1"}, "--dt: '-0.1' is not a frame length"},
        {{"--dt", "abc"}, "--dt: 'abc' is not a frame length"},
        {{"--dt", "inf"}, "--dt: 'inf' is not a frame length"},
        {{"--dt", "nan"}, "--dt: 'nan' is not a frame length"},
        {{"--dt", "1e400"}, "--dt: '1e400' is not a frame length"},
        {{"--dt", "3601"}, "--dt: '3601' is not a frame length"},
        {{"--dt", "0.1s"}, "--dt: '0.1s' is not a frame length"},
        {{"--frames", "-1"}, "--frames: '-1' is not a whole number"},
        {{"--frames", "1.5"}, "--frames: '1.5' is not a whole number"},
        {{"--frames", "99999999999999999999"}, "is not a whole number"},
        {{"--frames"}, "--frames: missing value"},
        {{"--msaa", "17"}, "--msaa: '17' is not a number of samples"},
        {{"--msaa", "-1"}, "--msaa: '-1' is not a number of samples"},
        {{"--msaa", "4x"}, "--msaa: '4x' is not a number of samples"},
        {{"--frames", "5", "--scenario", "a.scn"}, "--frames and --scenario cannot be used together"},
        {{"--bench-startup", "--headless"}, "need a window, not --headless"},
        {{"--bench-startup=1"}, "unknown option '--bench-startup=1'"},
        {{"--bench-startup", "--frames", "3"}, "--bench-startup runs the game on its own"},
        {{"--scenario", "a.scn", "--bench-startup"}, "--bench-startup runs the game on its own"},
        {{"--bench-startup", "--screenshot", "a.png"}, "--bench-startup runs the game on its own"},
        {{"--bench-frames", "10", "--bench-startup"}, "--bench-startup runs the game on its own"},
    };
    for (const auto& [args, message] : cases) {
        const auto p = parse(args);
        EXPECT_FALSE(p.ok()) << ::testing::PrintToString(args);
        EXPECT_THAT(p.error, HasSubstr(message)) << ::testing::PrintToString(args);
        // The message must stay on one line, because the executable promises a single line on
        // stderr for a bad command line.
        EXPECT_EQ(p.error.find('\n'), std::string::npos) << p.error;
    }
}

// The version is written out here and again in the test of --version, so both must change with it.
TEST(Options, VersionNamesTheGame) { EXPECT_EQ(app::version_text(), std::string("busgame ") + "0.1.0"); }

namespace {

// Gives the folders of this file a common prefix and lets a test declare one without arguments.
class TempDir : public testkit::TempDir {
public:
    TempDir() : testkit::TempDir("app") {}
};

std::string read_all(const std::filesystem::path& path) { return testkit::read_bytes(path); }

// Keeps the two streams apart, since the tests rely on which one a message goes to. exit_code
// stays -1 when the child did not exit by itself, for instance after a crash.
struct ExeRun {
    int exit_code = -1;
    std::string out;
    std::string err;
};

// Runs the real executable with its output in files, without a shell.
ExeRun run_exe(const std::string& exe, const TempDir& dir, std::vector<std::string> args,
             bool without_display = false) {
    args.insert(args.begin(), exe);
    // Looked up before the fork; it decides below whether the child's leak check is switched off.
    const bool headless = std::find(args.begin(), args.end(), "--headless") != args.end();
    const std::string out_path = (dir / "stdout.txt").string();
    const std::string err_path = (dir / "stderr.txt").string();
    const pid_t pid = fork();
    if (pid == 0) {
        // O_TRUNC empties the file of an earlier run, so a test may run the game several times in
        // one folder and read just the latest output.
        const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // Without both files there is nothing to judge, so the child gives up with 127, the same
        // code as for a failed execv. _exit keeps it from running the test program's exit
        // handlers.
        if (out < 0 || err < 0) _exit(127);
        dup2(out, 1);
        dup2(err, 2);
        // Both variables are removed in the child alone, so the tests that follow still see the
        // display.
        if (without_display) {
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
        }
        // A window (or the attempt at one) and its sound load SDL's system
        // libraries, which keep allocations for the life of the process;
        // only the sanitizer build looks for leaks, and only headless runs
        // are free of them.
        if (!headless) setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        // execv takes writable char pointers and a closing null. The strings stay owned by args,
        // which lives until the new program takes over.
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    ExeRun run;
    int status = 0;
    // The exit code is read only after WIFEXITED confirms a normal exit. Waiting also ensures that
    // the output files are complete before they are read.
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
    run.out = read_all(out_path);
    run.err = read_all(err_path);
    return run;
}

// Runs the binary where the build left it, which is the case where it can find the content of the
// source tree.
ExeRun run_busgame(const TempDir& dir, std::vector<std::string> args, bool without_display = false) {
    return run_exe(BUSGAME_EXE, dir, std::move(args), without_display);
}

// The game as it would be installed or unpacked elsewhere: the same binary under dir/bin.
std::string place_game(const TempDir& dir) {
    namespace fs = std::filesystem;
    // The bin folder matters: the game looks for its content in share/busgame/scenes beside it.
    const fs::path exe = dir / "bin" / "busgame";
    fs::create_directories(exe.parent_path());
    std::error_code ec;
    // A hard link saves copying the binary, and unlike a symbolic link it has no target path that
    // could lead back to the build tree. It cannot cross file systems, so a failure falls back to
    // a real copy.
    fs::create_hard_link(BUSGAME_EXE, exe, ec);
    if (ec) fs::copy_file(BUSGAME_EXE, exe);
    return exe.string();
}

}  // namespace

TEST(Executable, BadCommandLineExitsWithTwoAndOneLine) {
    TempDir dir;
    // The first three are refused by the parser; the last is well formed but names a file that
    // does not exist. All must end with the same code and form of message.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--bogus"}, {"--dt", "-1"}, {"--frames"}, {"--scenario", "/nonexistent/x.scn"}}) {
        const ExeRun run = run_busgame(dir, args);
        EXPECT_EQ(run.exit_code, 2) << ::testing::PrintToString(args);
        EXPECT_THAT(run.err, ::testing::StartsWith("busgame: ")) << run.err;
        // This must come before the next check: for an empty text find gives npos and size() - 1
        // wraps to the same value, so the comparison would pass.
        ASSERT_FALSE(run.err.empty());
        // The first newline is also the last character, which means exactly one finished line.
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
        EXPECT_TRUE(run.out.empty()) << run.out;
    }
}

TEST(Executable, DirectoryAsScenarioIsAnError) {
    TempDir dir;
    // The path exists and can be opened, so a test for existence alone would let it through.
    const ExeRun run = run_busgame(dir, {"--scenario", dir.str()});
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_THAT(run.err, HasSubstr("not a regular file"));
}

TEST(Executable, PrintsItsVersion) {
    TempDir dir;
    const ExeRun run = run_busgame(dir, {"--version"});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out, "busgame 0.1.0\n");
}

TEST(Executable, ScenarioExitCodeFollowsFailures) {
    TempDir dir;
    // Three commands that hold for a fresh game with an empty store, hence the count of 3 passed
    // below.
    std::ofstream(dir / "good.scn") << "expect-scene 0\nexpect-timescale 1\nexpect-store missing nothing\n";
    std::ofstream(dir / "bad.scn") << "expect-scene 0\nfrobnicate\n";
    const std::string saves = (dir / "saves").string();

    const ExeRun good =
        run_busgame(dir, {"--headless", "--save-dir", saves, "--scenario", (dir / "good.scn").string()});
    EXPECT_EQ(good.exit_code, 0) << good.out << good.err;
    EXPECT_EQ(good.out, "3 passed, 0 failed\n");

    const std::string bad_path = (dir / "bad.scn").string();
    const ExeRun bad = run_busgame(dir, {"--headless", "--save-dir", saves, "--scenario", bad_path});
    // A scenario that ran and failed ends with 1, so it can be told apart from a command line that
    // could not be used, which ends with 2.
    EXPECT_EQ(bad.exit_code, 1) << bad.out << bad.err;
    EXPECT_EQ(bad.out, bad_path + ":2: FAIL: frobnicate: unknown command 'frobnicate'\n1 passed, 1 failed\n");
}

// Outside the build tree the game never reads the source tree's scenes.
TEST(Executable, AGameWithoutContentSaysWhereItLookedInOneLine) {
    TempDir dir;
    const std::string exe = place_game(dir);
    // Nothing has been placed under share here, so the search has to fail.
    const ExeRun run = run_exe(exe, dir, {"--headless", "--frames", "1", "--save-dir", (dir / "s").string()});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_THAT(run.err, ::testing::StartsWith("busgame: no content folder with a build.json (looked in "));
    EXPECT_THAT(run.err, HasSubstr((dir / "share" / "busgame" / "scenes").string()));
    EXPECT_THAT(run.err, Not(HasSubstr(BUSGAME_CONTENT_DIR)));
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
}

TEST(Executable, AnInstalledGameReadsItsDataFolder) {
    namespace fs = std::filesystem;
    TempDir dir;
    const std::string exe = place_game(dir);
    const fs::path data = dir / "share" / "busgame" / "scenes";
    // Just the parent is made here; the recursive copy creates the scenes folder itself.
    fs::create_directories(data.parent_path());
    fs::copy(BUSGAME_CONTENT_DIR, data, fs::copy_options::recursive);
    std::ofstream(dir / "check.scn") << "expect-scene 0\n";
    const ExeRun run = run_exe(exe, dir, {"--headless", "--save-dir", (dir / "s").string(), "--scenario",
                                          (dir / "check.scn").string()});
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
    // The scene check passing shows that the content was found, with no help from the build tree.
    EXPECT_EQ(run.out, "1 passed, 0 failed\n");
}

TEST(Executable, UnknownStartSceneIsABadCommandLine) {
    TempDir dir;
    const ExeRun run = run_busgame(
        dir, {"--headless", "--frames", "1", "--save-dir", (dir / "s").string(), "--start-scene", "NoSuchScene"});
    // The parser accepts any name, so this error appears once the build list is known, yet it
    // keeps the exit code of a bad command line.
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_THAT(run.err, HasSubstr("busgame: --start-scene: no scene named \"NoSuchScene\" in the build list"));
}

TEST(Executable, HeadlessFramesRunAndExit) {
    TempDir dir;
    const ExeRun run = run_busgame(dir, {"--headless", "--frames", "3", "--save-dir", (dir / "s").string()});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    // The log goes to stderr, which leaves stdout free for results.
    EXPECT_THAT(run.err, HasSubstr("(0) started"));
}

TEST(Executable, StartupBenchPrintsTheTimeToTheMenuAndItsParts) {
    // The bench needs a real window. The reason, when there is one, becomes the text of the skip.
    if (const std::string why = testkit::no_display_reason(); !why.empty()) GTEST_SKIP() << why;
    TempDir dir;
    const ExeRun run = run_busgame(dir, {"--bench-startup", "--save-dir", (dir / "s").string()});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    // The pattern has to match the whole output, so an extra line before the first or after the
    // last fails. The designed delay may lie between 3000.0 and 3999.9 ms; the other times are
    // free, since they depend on the machine.
    EXPECT_THAT(run.out, ::testing::MatchesRegex("STARTUP: [0-9.]+ ms from launch to an interactive main menu, "
                                                 "designed delay excluded .*designed delay 3[0-9][0-9][0-9]\\.[0-9] ms"
                                                 ".*\nSTARTUP: parts: before main .*"
                                                 "'Canvas/MainPanel/[A-Za-z]+' takes a click\n"
                                                 "STARTUP: processor time of every thread, less the window and "
                                                 "context and the splash on the screen: [0-9]+\\.[0-9] ms\n"));
}

TEST(Executable, StartupBenchWithoutADisplayFails) {
    TempDir dir;
    // The last argument removes the display even where one exists, so this test runs on every
    // machine. The bench fails here, because a headless run has no window to time.
    const ExeRun run = run_busgame(dir, {"--bench-startup", "--save-dir", (dir / "s").string()}, true);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_THAT(run.err, HasSubstr("no window"));
}

TEST(Executable, WithoutADisplaySaysSoAndRunsHeadless) {
    TempDir dir;
    // Neither --headless nor --bench-startup is given, so a missing display leads to a headless
    // run and a normal exit.
    const ExeRun run = run_busgame(dir, {"--frames", "2", "--save-dir", (dir / "s").string()}, true);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, "busgame: no display is available; the autopilot plays level 1 headless instead\n");
}
