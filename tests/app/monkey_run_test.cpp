// The monkey as the executable runs it: a seed plays the same run every
// time, and the command line keeps it to a headless run of its own.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Options.h"
#include "tests/common/TempDir.h"

using ::testing::HasSubstr;

namespace {

// An exit_code of -1 means the child could not be started or waited for, or was ended by a signal;
// a normal exit gives 0 to 255.
struct Outcome {
    int exit_code = -1;
    std::string out;
};

Outcome run_busgame(const testkit::TempDir& dir, std::vector<std::string> args) {
    args.insert(args.begin(), BUSGAME_EXE);
    const std::string out_path = (dir / "out.txt").string();
    const pid_t pid = fork();
    if (pid == 0) {
        const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int null = open("/dev/null", O_WRONLY);
        // _exit leaves without running the exit handlers or flushing the buffers that the child
        // copied from the test program, which belong to the parent.
        if (out < 0 || null < 0) _exit(127);
        dup2(out, 1);
        dup2(null, 2);
        // The pointers lead into args, which stays in place until execv replaces the process.
        // execv needs the null at the end, and argv[0] doubles as the path to run.
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    Outcome run;
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
    run.out = testkit::read_bytes(out_path);
    return run;
}

app::ParsedOptions parse(std::vector<std::string> args) {
    // The program name takes index 0, as it would in main, so the options under test begin at
    // index 1.
    args.insert(args.begin(), "busgame");
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    return app::parse_options(static_cast<int>(argv.size()), argv.data());
}

}  // namespace

TEST(MonkeyRun, TheSameSeedPlaysTheSameRun) {
    testkit::TempDir a("monkey"), b("monkey");
    // Each run has its own save folder, so the second does not start from what the first one
    // saved, and equal output has to come from the seed.
    const Outcome first = run_busgame(a, {"--monkey", "600", "--seed", "424242", "--save-dir", (a / "save").string()});
    const Outcome second = run_busgame(b, {"--monkey", "600", "--seed", "424242", "--save-dir", (b / "save").string()});
    ASSERT_EQ(first.exit_code, 0) << first.out;
    EXPECT_THAT(first.out, HasSubstr("MONKEY: seed 424242, 600 events\n"));
    EXPECT_THAT(first.out, HasSubstr("every promise held; scenes seen: Boot MainMenu"));
    EXPECT_EQ(first.out, second.out);
}

TEST(MonkeyRun, CommandLine) {
    const auto good = parse({"--monkey", "10", "--seed", "7"});
    ASSERT_TRUE(good.ok()) << good.error;
    EXPECT_EQ(*good.options.monkey, 10u);
    EXPECT_EQ(*good.options.seed, 7u);
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // Besides bad numbers the table holds bad combinations: --seed needs --monkey, and --monkey
    // refuses --frames, --scenario and --autopilot. Zero events are refused as well as a negative
    // count.
    for (const Case& c : std::vector<Case>{
             {{"--monkey", "0"}, "--monkey: '0' is not a number of events"},
             {{"--monkey", "-3"}, "--monkey: '-3' is not a number of events"},
             {{"--seed", "3"}, "--seed goes with --monkey"},
             {{"--monkey", "5", "--seed", "x"}, "--seed: 'x' is not a whole number"},
             {{"--monkey", "5", "--frames", "3"}, "--monkey plays on its own"},
             {{"--monkey", "5", "--scenario", "a.scn"}, "--monkey plays on its own"},
             {{"--monkey", "5", "--autopilot"}, "--monkey plays on its own"},
         }) {
        const auto p = parse(c.args);
        EXPECT_THAT(p.error, HasSubstr(c.error)) << c.args[0];
    }
}
