/*
 * Feeds scenario text to the command runner and checks the pass and fail counts, the printed
 * report and the effect on the session. The tables go through CommandTable::check, which runs each
 * row on a session of its own; the later tests use AppTest directly, because they look into the
 * runtime, the store or the probes, or spread one story over several runs. Only expectations add
 * to the passed count, so a row of plain commands that work expects 0 and 0. A line that fails is
 * counted and reported, and the lines after it still run.
 */
#include <gmock/gmock.h>

#include "app/ScreenshotCommand.h"
#include "app/WorldCommands.h"
#include "engine/audio/Audio.h"
#include "engine/vehicle/ControlSettings.h"
#include "tests/app/AppFixture.h"

using apptest::AppTest;
using apptest::Counter;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// A scenario run on the fresh "Menu" scene: how many passed and failed, and
// what the output must contain (for a passing run: no FAIL line at all).
struct Case {
    // One or more command lines separated by newlines, as a scenario file would hold them.
    std::string text;
    // Expectations that hold. Commands such as key or frames add nothing here when they succeed.
    int passed;
    // Failed lines of either sort: an expectation that does not hold, or a command that is
    // refused.
    int failed;
    // Part of the report is enough. Left empty, it demands a run without failures, so a row that
    // expects a failure has to name its message.
    std::string output = "";
};

// Runs rows of Case one after another inside a single test, with the row's text attached to each
// failed check so that the row can be found.
class CommandTable : public AppTest {
protected:
    void check(const std::vector<Case>& cases,
               const app::ScenarioCommands& commands = app::ScenarioCommands::standard()) {
        for (const Case& c : cases) {
            // The test framework calls SetUp once per test, not per row, so the session is dropped
            // and SetUp called again by hand. Without this a row would see what earlier rows left:
            // the store rows set k many times, and a later one relies on finding it missing.
            session.reset();
            SetUp();
            run(c.text, commands);
            EXPECT_EQ(result.passed, c.passed) << c.text << "\n" << output;
            EXPECT_EQ(result.failed, c.failed) << c.text << "\n" << output;
            if (c.output.empty())
                EXPECT_THAT(output, Not(HasSubstr("FAIL"))) << c.text;
            else
                EXPECT_THAT(output, HasSubstr(c.output)) << c.text;
        }
    }
};

}  // namespace

// Adds the world commands to a local copy of the standard table. The Keys rows run with this table
// instead of the default one.
app::ScenarioCommands with_world_commands() {
    app::ScenarioCommands commands = app::ScenarioCommands::standard();
    app::add_world_commands(commands);
    return commands;
}

// Key names are matched exactly and in lower case, so 'W' is unknown although 'w' is a key. The
// function keys run from f1 to f12, and f0 and f13 probe just outside both ends.
TEST_F(CommandTable, Keys) {
    // An up without a down before it is accepted, as the row with key 7 shows, and a key may still
    // be held when the scenario ends. An empty name gets a message of its own rather than the one
    // for unknown keys.
    check({
        {"key w down\nkey w up", 0, 0},
        {"key left_shift down\nkey f12 down\nkey 7 up", 0, 0},
        {"key jump down", 0, 1, "unknown key 'jump'; the keys are a-z, 0-9, f1-f12, up, down"},
        {"key W down", 0, 1, "unknown key 'W'"},
        {"key f13 down", 0, 1, "unknown key 'f13'"},
        {"key f0 down", 0, 1, "unknown key 'f0'"},
        {"key \"\" down", 0, 1, "the key name is empty"},
        {"key w pressed", 0, 1, "usage: key NAME down|up"},
    }, with_world_commands());
}

// A stored value is compared by kind as well as by content: the integer 1 does not match the
// string "1", and a key that was not set does not match the integer 0 but is reported as missing.
// Quotes decide how a value is read, so "1" is refused as an integer and a bare word is refused as
// a string.
TEST_F(CommandTable, Store) {
    // Floats match within a small tolerance: 0.25004 against 0.25 is off by 0.00004 and passes,
    // while 0.2502 is off by 0.0002 and fails. Integers must fit 32 bits, so -2147483648 is taken
    // and 2147483648, one above the largest, is not. 1e39 lies beyond the largest 32-bit float,
    // about 3.4e38.
    check({
        {"store-set int coins 5\nexpect-store int coins 5", 1, 0},
        {"store-set int coins -2147483648\nexpect-store int coins -2147483648", 1, 0},
        {"store-set float vol 0.25\nexpect-store float vol 0.25004", 1, 0},
        {"store-set float vol 0.25\nexpect-store float vol 0.2502", 0, 1, "expected float 0.2502 - found float 0.25"},
        {"store-set string name \"Ann \\\"A\\\" Lee\"\nexpect-store string name \"Ann \\\"A\\\" Lee\"", 1, 0},
        {"store-set int \"spaced key\" 3\nexpect-store int \"spaced key\" 3", 1, 0},
        {"expect-store missing nothing", 1, 0},
        {"store-set int k 1\nexpect-store missing k", 0, 1, "expected missing - found int 1"},
        {"store-set int k 1\nexpect-store string k \"1\"", 0, 1, "expected string \"1\" - found int 1"},
        {"store-set int k 1\nexpect-store int k 2", 0, 1, "expected int 2 - found int 1"},
        {"expect-store int k 0", 0, 1, "expected int 0 - found missing"},
        {"store-set int k 1\nstore-set int j 2\nstore-clear\nexpect-store missing k\nexpect-store missing j", 2, 0},
        {"store-set int k 2147483648", 0, 1, "'2147483648' is not a 32-bit integer"},
        {"store-set int k 1.5", 0, 1, "'1.5' is not a 32-bit integer"},
        {"store-set int k \"1\"", 0, 1, "is not a 32-bit integer"},
        {"store-set float k 1e39", 0, 1, "out of the range of a 32-bit float"},
        {"store-set string k bare", 0, 1, "'bare' must be a string in double quotes"},
        {"store-set bool k 1", 0, 1, "'bool' is not a stored kind (int, float or string)"},
        {"store-set int \"\" 1", 0, 1, "the key is empty"},
        {"store-set int k", 0, 1, "usage: store-set int|float|string KEY VALUE"},
        {"expect-store missing k 3", 0, 1, "usage: expect-store missing KEY"},
        {"expect-store int k", 0, 1, "usage: expect-store int|float|string KEY VALUE"},
        {"store-clear now", 0, 1, "usage: store-clear"},
    });
}

// Scenes can be named or given by their index in the build list. A load takes effect only when a
// frame has run, which is why Menu is still expected right after load Level. A scene that cannot
// be loaded leaves the current one in place, and boot goes back to Menu with its fields at their
// starting values.
TEST_F(CommandTable, ScenesAndTime) {
    // The frame limit holds for seconds too, after conversion: 1e9 seconds at the default frame
    // length is far above 10000000 frames. A frame length of 0 is allowed by itself, but seconds
    // then fails, since no number of such frames adds up to a second. A count of 0 frames is valid
    // and does nothing.
    check({
        {"expect-scene Menu\nexpect-scene 0\nexpect-scene \"Menu\"", 3, 0},
        {"expect-scene Level", 0, 1, "expected \"Level\" - found \"Menu\" (index 0)"},
        {"expect-scene 1", 0, 1, "expected index 1 - found \"Menu\" (index 0)"},
        {"load Level\nexpect-scene Menu\nframes 1\nexpect-scene Level", 2, 0},
        {"load 1\nframes 1\nexpect-scene 1", 1, 0},
        {"load Nope", 0, 1, "no scene named \"Nope\" in the build list"},
        {"load 7", 0, 1, "scene index 7 is not in the build list (3 scenes)"},
        {"load -1", 0, 1, "scene index -1 is not in the build list"},
        {"load Broken\nframes 1\nexpect-scene Menu", 1, 0},
        {"load Level\nframes 1\nboot\nexpect-scene Menu", 1, 0},
        {"set-field Game.count 5\nboot\nexpect-field Game.count 0", 1, 0},
        {"boot 1", 0, 1, "usage: boot"},
        {"frames 0", 0, 0},
        {"frames x", 0, 1, "'x' is not a whole number of frames"},
        {"frames -1", 0, 1, "'-1' is not a whole number of frames"},
        {"frames 1.5", 0, 1, "'1.5' is not a whole number of frames"},
        {"frames 99999999999999999999", 0, 1, "is not a whole number of frames"},
        {"frames 10000001", 0, 1, "10000001 frames is more than the limit of 10000000 frames per command"},
        {"frames", 0, 1, "usage: frames N"},
        {"dt -1", 0, 1, "'-1' is outside 0 to 3600 seconds"},
        {"dt 3601", 0, 1, "is outside 0 to 3600 seconds"},
        {"dt abc", 0, 1, "'abc' is not a number"},
        {"dt 0\nseconds 1", 0, 1, "the frame length is 0"},
        {"seconds -1", 0, 1, "'-1' seconds is negative"},
        {"seconds 1e9", 0, 1, "is more than the limit of 10000000 frames per command"},
        {"expect-timescale 1\nexpect-timescale 1.00005", 2, 0},
        {"expect-timescale 0.5", 0, 1, "expected 0.5 - found 1"},
        {"expect-timescale x", 0, 1, "'x' is not a number"},
    });
}

// A target can be a component type, an object's path or a tag, and the first rows reach the same
// counter in all three ways. A number with no fraction counts as an integer, so 2.0 is accepted
// where 2.5 is refused. Setting a field follows its declared type strictly: 1 is not a boolean,
// and a reference to a component needs an object that has one.
TEST_F(CommandTable, CallAndFields) {
    // Float fields are compared with a tolerance: against 1.5, the value 1.50009 passes and 1.5002
    // fails. A path may go on through a reference, so counter.frames reads the field of the
    // component that counter points to, and '#' picks a component on an object. Lists are compared
    // and set one element at a time. An event field can be compared with a number but not set.
    check({
        {"call AppTestController.Bump\nexpect-field AppTestController.count 1", 1, 0},
        {"call Game.Bump\ncall tag:GameController.Bump\nexpect-field Game.count 2", 1, 0},
        {"call AppTestController.Add 5\nexpect-field Game.count 5", 1, 0},
        {"call AppTestController.Add 2.0\nexpect-field Game.count 2", 1, 0},
        {"call AppTestController.Add 2.5", 0, 1, "AppTestController.Add: the method takes an integer, got 2.5"},
        {"call AppTestController.Add", 0, 1, "the method takes an integer, got nothing"},
        {"call AppTestController.Add \"5\"", 0, 1, "the method takes an integer, got \"5\""},
        {"call AppTestController.Add null", 0, 1, "null is not a method argument"},
        {"call AppTestController.Bump 1", 0, 1, "the method takes no argument"},
        {"call AppTestController.Rename \"Zed Q\"\nexpect-field AppTestController.label \"Zed Q\"", 1, 0},
        {"call AppTestController.Rename Zed", 0, 1, "'Zed' is not a value"},
        {"call AppTestController.Toggle true\nexpect-field AppTestController.flag true", 1, 0},
        {"call AppTestController.Scale 3\nexpect-field AppTestController.speed 3.00005", 1, 0},
        {"call AppTestController.Nope", 0, 1, "AppTestController on 'Game' has no method 'Nope'"},
        {"call Canvas/Title.Bump", 0, 1, "'Canvas/Title' has no method 'Bump'"},
        {"call AppTestController", 0, 1, "'AppTestController' names no method"},
        {"call Canvas/Nope.Bump", 0, 1, "no object at path 'Canvas/Nope'"},
        {"call AppTestController.Add 1 2", 0, 1, "usage: call TARGET.METHOD [ARG]"},

        {"expect-field AppTestController.speed 1.5\nexpect-field AppTestController.speed 1.50009", 2, 0},
        {"expect-field AppTestController.speed 1.5002", 0, 1, "expected 1.5002 - found 1.5"},
        {"expect-field AppTestController.flag false", 1, 0},
        {"expect-field AppTestController.flag 0", 0, 1, "AppTestController.flag is a boolean: write true or false"},
        {"expect-field AppTestController.label \"start\"", 1, 0},
        {"expect-field AppTestController.label \"Start\"", 0, 1, "expected \"Start\" - found \"start\""},
        {"expect-field AppTestController.label 3", 0, 1, "is a string: give a \"string\""},
        {"expect-field AppTestController.count \"0\"", 0, 1, "is an integer field: give a number"},
        {"expect-field AppTestController.title \"Canvas/Title\"", 1, 0},
        {"expect-field AppTestController.title null", 0, 1, "expected null - found object 'Canvas/Title'"},
        {"expect-field AppTestController.title 1", 0, 1, "is an object reference field: give a \"path\" or null"},
        {"expect-field AppTestController.items[2] null\nexpect-field AppTestController.items[0] \"Canvas/PlayBtn\"", 2,
         0},
        {"expect-field AppTestController.counter \"Game/Ticker\"", 1, 0},
        {"expect-field AppTestController.numbers[2] 4", 1, 0},
        {"expect-field AppTestController.items 3", 0, 1, "is a list: compare one element with [INDEX]"},
        {"expect-field AppTestController.offset 0", 0, 1, "is a vector field, which scenarios cannot compare"},
        {"expect-field AppTestController.changed 0", 1, 0},
        {"expect-field AppTestController.nope 1", 0, 1, "has no field 'nope'"},
        {"expect-field AppTestController.count nope", 0, 1, "'nope' is not a value"},
        {"expect-field AppTestController.counter.frames 0\nframes 3\nexpect-field AppTestController.counter.frames 3",
         2, 0},
        {"expect-field AppTestController.items[0]#AppTestCounter.downs 0", 1, 0},

        {"set-field AppTestController.count 7\nexpect-field AppTestController.count 7", 1, 0},
        {"set-field AppTestController.count 7.5", 0, 1, "expected a 32-bit integer, got 7.5"},
        {"set-field AppTestController.count 3000000000", 0, 1, "expected a 32-bit integer"},
        {"set-field AppTestController.speed 2\nexpect-field AppTestController.speed 2", 1, 0},
        {"set-field AppTestController.speed 1e40", 0, 1, "out of the range of a 32-bit number"},
        {"set-field AppTestController.label \"x y\"\nexpect-field AppTestController.label \"x y\"", 1, 0},
        {"set-field AppTestController.flag 1", 0, 1, "'1' does not fit AppTestController.flag, a boolean field"},
        {"set-field AppTestController.title \"Canvas/PlayBtn\"\nexpect-field AppTestController.title "
         "\"Canvas/PlayBtn\"",
         1, 0},
        {"set-field AppTestController.title null\nexpect-field AppTestController.title null", 1, 0},
        {"set-field AppTestController.title \"Canvas/Nope\"", 0, 1, "no object at path 'Canvas/Nope'"},
        {"set-field AppTestController.counter \"Canvas/Plain\"\nexpect-field AppTestController.counter "
         "\"Canvas/Plain\"",
         1, 0},
        {"set-field AppTestController.counter \"Canvas/Title\"", 0, 1, "'Canvas/Title' has no Counter"},
        {"set-field AppTestController.counter \"UIText\"", 0, 1, "the component is not a Counter"},
        {"set-field AppTestController.numbers[1] 8\nexpect-field AppTestController.numbers[1] 8", 1, 0},
        {"set-field AppTestController.items[2] \"Canvas/Title\"\nexpect-field AppTestController.items[2] "
         "\"Canvas/Title\"",
         1, 0},
        {"set-field AppTestController.items 1", 0, 1, "is a list: name one element with [INDEX]"},
        {"set-field AppTestController.changed 1", 0, 1, "is an event field, which scenarios cannot set"},
        {"set-field AppTestController.count", 0, 1, "usage: set-field TARGET.FIELD VALUE"},
    });
}

// expect-active asks whether the object is active with its parents taken into account,
// expect-active-self only about its own flag. Canvas/Hidden/Inner separates the two: its own flag
// is on, but its parent is off, so the first gives false and the second true.
TEST_F(CommandTable, ActiveAndText) {
    // Text is compared exactly, case included, and can be read from an object that is not active:
    // Canvas/Hidden still gives "secret". Flags must be written true or false; yes is refused.
    check({
        {"expect-active Canvas/Hidden false\nexpect-active-self Canvas/Hidden false\n"
         "expect-active Canvas/Hidden/Inner false\nexpect-active-self Canvas/Hidden/Inner true",
         4, 0},
        {"expect-active Canvas true\nexpect-active AppTestController.items[1] false", 2, 0},
        {"expect-active AppTestCounter true\nexpect-active Canvas/Hidden/Inner#AppTestCounter false", 2, 0},
        {"expect-active Canvas false", 0, 1, "expected false - found true"},
        {"expect-active-self Canvas/Hidden/Inner false", 0, 1, "expected false - found true"},
        {"expect-active Canvas yes", 0, 1, "'yes' is not true or false"},
        {"expect-active Canvas/Nope true", 0, 1, "no object at path 'Canvas/Nope'"},
        {"expect-text Canvas/Title \"Hello\"\nexpect-text UIText \"Hello\"\nexpect-text Canvas/Hidden \"secret\"", 3,
         0},
        {"expect-text Canvas/Title \"hello\"", 0, 1, "expected \"hello\" - found \"Hello\""},
        {"expect-text Canvas/Title Hello", 0, 1, "'Hello' must be a string in double quotes"},
        {"expect-text Game \"x\"", 0, 1, "'Game' has no text element"},
    });
}

// A tap is a press and a release on the same button: it gives one down, one up and one click. The
// click comes with the release, and only after a press, so the count stays 0 after press alone and
// also after release alone.
TEST_F(CommandTable, PlayerInput) {
    // Controls that a player could not use are failures with the reason named: inactive, disabled
    // or not interactable. A slide reaches both the slider and the field it drives, and a value
    // past the end is held to the range, so 5 becomes 1.
    check({
        {"tap Canvas/PlayBtn\nexpect-field Game.count 1\n"
         "expect-field Canvas/PlayBtn#AppTestCounter.downs 1\nexpect-field Canvas/PlayBtn#AppTestCounter.ups 1",
         3, 0},
        {"tap AppTestController.items[0]\nexpect-field Game.count 1", 1, 0},
        {"tap Canvas/LockedBtn", 0, 1, "the button 'Canvas/LockedBtn' is not interactable"},
        {"tap Canvas/OffBtn", 0, 1, "the button 'Canvas/OffBtn' is disabled"},
        {"tap Canvas/Hidden", 0, 1, "the button 'Canvas/Hidden' is not active"},
        {"tap Canvas/Title", 0, 1, "'Canvas/Title' has no button"},
        {"press Canvas/PlayBtn\nexpect-field Game.count 0\nrelease Canvas/PlayBtn\nexpect-field Game.count 1", 2, 0},
        {"release Canvas/PlayBtn\nexpect-field Game.count 0", 1, 0},
        {"press Canvas/Plain\nexpect-field Canvas/Plain.downs 1\nexpect-field Canvas/Plain.ups 0", 2, 0},
        {"press Canvas/Hidden", 0, 1, "'Canvas/Hidden' is not active"},
        {"release Canvas/Hidden/Inner", 0, 1, "'Canvas/Hidden/Inner' is not active"},
        {"slide Canvas/Volume 0.75\nexpect-field Game.speed 0.75\nexpect-field UISlider.value 0.75", 2, 0},
        {"slide UISlider 5\nexpect-field UISlider.value 1", 1, 0},
        {"slide Canvas/Volume x", 0, 1, "'x' is not a number"},
        {"slide Canvas/Volume 1e39", 0, 1, "out of the range of a 32-bit number"},
        {"slide Canvas/Title 1", 0, 1, "'Canvas/Title' has no slider"},
        {"set-field UISlider.interactable false\nslide Canvas/Volume 0.5", 0, 1,
         "the slider 'Canvas/Volume' is disabled or not interactable"},
    });
}

// Each match uses up the log as far as the matched line, so expectations have to follow the order
// in which the lines were written. One "TEST: start" line therefore satisfies one expectation, and
// a second one finds 0 lines left to search.
TEST_F(CommandTable, DeveloperLog) {
    check({
        {"expect-log \"scene 'Menu' (0) started\"", 1, 0},
        {"expect-log \"TEST: start\"", 0, 1, "expected a log line with \"TEST: start\" - found none among the"},
        {"call Game.Say\nexpect-log \"TEST: start\"", 1, 0},
        {"call Game.Say\nexpect-log \"TEST: start\"\nexpect-log \"TEST: start\"", 1, 1,
         "t.scn:3: FAIL: expect-log \"TEST: start\": expected a log line with \"TEST: start\" - found none among the 0 "
         "lines since the last match"},
        {"call Game.Say\ncall Game.Say\nexpect-log \"TEST\"\nexpect-log \"TEST\"", 2, 0},
        {"call Game.Say\ncall Game.Rename \"later\"\ncall Game.Say\nexpect-log \"TEST: later\"\nexpect-log \"TEST: "
         "start\"",
         1, 1, "t.scn:5: FAIL"},
        {"expect-log TEST", 0, 1, "'TEST' must be a string in double quotes"},
    });
}

// Blank text and comments are neither passed nor failed. Lines that cannot be parsed or name no
// known command are failures like any other.
TEST_F(CommandTable, LinesThatCannotRun) {
    // Columns are counted from 1: expect-text, a space, Canvas/Title and another space fill 25
    // columns, which puts the open quote at 26.
    check({
        {"", 0, 0},
        {"# comments only\n\n   # more\n", 0, 0},
        {"frobnicate 1", 0, 1, "unknown command 'frobnicate'"},
        {"\"boot\"", 0, 1, "a command name is a bare word"},
        {"expect-text Canvas/Title \"open", 0, 1, "syntax error: the string at column 26 has no closing quote"},
        {"expect-field Bad..x 1", 0, 1, "'.' needs a field name"},
    });
}

TEST_F(AppTest, FailuresAreReportedWithFileAndLineAndTheRunGoesOn) {
    run("expect-scene Menu\n"
        "expect-scene Level   # wrong on purpose\n"
        "\n"
        "frames x\n"
        "expect-timescale 1\n");
    // Compared in full, since this fixes the report's form: lines that pass print nothing, a
    // comment is left out of the echoed command, and the totals come last.
    EXPECT_EQ(output,
              "t.scn:2: FAIL: expect-scene Level: expected \"Level\" - found \"Menu\" (index 0)\n"
              "t.scn:4: FAIL: frames x: 'x' is not a whole number of frames\n"
              "2 passed, 2 failed\n");
    EXPECT_FALSE(result.ok());
}

// With nothing expected there is nothing to fail, so an empty run is still a success.
TEST_F(AppTest, EmptyRunStillPrintsTheFinalLine) {
    run("");
    EXPECT_EQ(output, "0 passed, 0 failed\n");
    EXPECT_TRUE(result.ok());
}

TEST_F(AppTest, FramesAndSecondsRunFixedLengthFrames) {
    const double t0 = runtime().clock().time;
    run("frames 10");
    auto* ticker = at<Counter>("Game/Ticker");
    EXPECT_EQ(ticker->frames, 10);
    EXPECT_NEAR(runtime().clock().time - t0, 10.0 / 60.0, 1e-9);

    run("seconds 0.5");
    // Half a second at 60 frames a second is 30 frames, on top of the 10 already counted.
    EXPECT_EQ(ticker->frames, 40);

    // 1 / 0.3 frames is rounded to 3.
    const double t1 = runtime().clock().time;
    run("dt 0.3\nseconds 1");
    EXPECT_EQ(ticker->frames, 43);
    // Whole frames are run, so the clock moves by 3 * 0.3 = 0.9 and not by the full second asked
    // for.
    EXPECT_NEAR(runtime().clock().time - t1, 0.9, 1e-9);
}

// Components still get their frames when the frame length is 0; only the clock stands still, and
// it is compared exactly because adding 0 changes nothing.
TEST_F(AppTest, ZeroFrameLengthRunsFramesWithoutTime) {
    const double t0 = runtime().clock().time;
    run("dt 0\nframes 5");
    EXPECT_EQ(at<Counter>("Game/Ticker")->frames, 5);
    EXPECT_EQ(runtime().clock().time, t0);
}

TEST_F(AppTest, FrameLengthComesFromTheRunner) {
    std::ostringstream out;
    app::ScenarioRunner runner(*session, out);
    runner.set_dt(0.5);
    runner.run("seconds 2", "t.scn");
    EXPECT_EQ(at<Counter>("Game/Ticker")->frames, 4);
}

// The limit is inclusive and not summed over the run: 100 frames pass, 101 do not, and the last 50
// still run although 100 went before. Two seconds would be 120 frames, so that line is refused
// too.
TEST_F(AppTest, FrameLimitIsPerCommand) {
    std::ostringstream out;
    app::ScenarioRunner runner(*session, out);
    runner.set_frame_limit(100);
    const auto r = runner.run("frames 100\nframes 101\nseconds 2\nframes 50", "t.scn");
    EXPECT_EQ(r.failed, 2);
    EXPECT_THAT(out.str(), HasSubstr("t.scn:2: FAIL: frames 101: 101 frames is more than the limit of 100"));
    EXPECT_THAT(out.str(), HasSubstr("t.scn:3: FAIL: seconds 2: 2 seconds is more than the limit of 100"));
    // 100 + 50: a refused command runs none of its frames, not even those up to the limit.
    EXPECT_EQ(at<Counter>("Game/Ticker")->frames, 150);
}

TEST_F(AppTest, StoreCommandsWriteTheSessionStore) {
    // Written before the scenario runs, to show that store-clear removes values it did not set
    // itself.
    store().set_int("old", 1);
    run("store-clear\nstore-set int coins 1200\nstore-set float volume 0.5\nstore-set string GamesControl \"Touch\"");
    // peek tells a missing key from one that holds a default value, which a plain get could not.
    EXPECT_FALSE(store().peek("old"));
    EXPECT_EQ(store().get_int("coins"), 1200);
    EXPECT_FLOAT_EQ(store().get_float("volume"), 0.5f);
    EXPECT_EQ(store().get_string("GamesControl"), "Touch");
}

// Spread over two runs on one session, so that the state between the request and the frame that
// carries it out can be looked at.
TEST_F(AppTest, LoadIsAppliedAtTheEndOfTheNextFrame) {
    run("call Game.NextScene\nexpect-scene Menu");
    EXPECT_TRUE(result.ok()) << output;
    // The method has only asked for the new scene; Menu stays current until a frame ends.
    EXPECT_TRUE(runtime().load_pending());
    run("frames 1\nexpect-scene Level\nexpect-field Game.label \"level\"");
    EXPECT_EQ(result.passed, 2) << output;
}

// The values are set on the engine's own objects, not through probes, so this covers the probes
// the session comes with.
TEST_F(AppTest, VolumeAndControlModeComeFromTheEngine) {
    engine::Audio::of(runtime()).set_master_volume(0.25f);
    engine::ControlSettings::of(runtime()).mode = 1;
    run("expect-master-volume 0.25\nexpect-control-mode 1\nexpect-control-mode 2");
    EXPECT_EQ(result.passed, 2) << output;
    EXPECT_THAT(output, HasSubstr("expected 2 - found 1"));
}

// An expectation whose probe is gone must fail with a reason, and not compare against some default
// number.
TEST_F(AppTest, MissingProbeIsNotAvailable) {
    session->probes().remove("master-volume");
    run("expect-master-volume 1");
    EXPECT_EQ(result.failed, 1);
    EXPECT_THAT(output, HasSubstr("the master-volume is not available yet"));
}

TEST_F(AppTest, ProbesAnswerOnceInstalled) {
    // Replaces the probe of that name with one that gives a fixed answer, so the result does not
    // depend on the engine's state.
    session->probes().set("master-volume", [] { return 0.5; });
    session->probes().set("control-mode", [] { return 1.0; });
    run("expect-master-volume 0.5\nexpect-master-volume 0.6\nexpect-control-mode 1\nexpect-control-mode 2");
    EXPECT_EQ(result.passed, 2);
    EXPECT_EQ(result.failed, 2);
    EXPECT_THAT(output, HasSubstr("expected 0.6 - found 0.5"));
    EXPECT_THAT(output, HasSubstr("expected 2 - found 1"));
}

TEST_F(AppTest, BootReportsTheSceneError) {
    // A session apart from the fixture's, because its build list holds a single scene and that one
    // has to fail.
    app::Session broken(engine::Store::in_memory());
    broken.runtime().set_build_list({{"Broken", "broken.json"}},
                                    [](engine::Scene&, const engine::SceneEntry&, std::string& error) {
                                        // The loader's own text must reach the report unchanged,
                                        // so that whoever reads it learns which file and field are
                                        // at fault.
                                        error = "SCENE: [broken.json] 'Game'.count: expected a 32-bit integer";
                                        return false;
                                    });
    std::ostringstream out;
    app::ScenarioRunner runner(broken, out);
    EXPECT_EQ(runner.run("boot", "b.scn").failed, 1);
    EXPECT_EQ(
        out.str(),
        "b.scn:1: FAIL: boot: SCENE: [broken.json] 'Game'.count: expected a 32-bit integer\n0 passed, 1 failed\n");
}

// The log keeps a limited number of lines, and the search for a match must still work once the
// oldest have been dropped: the early line is no longer found, while the newest one is.
TEST_F(AppTest, ExpectLogSurvivesTheLogDroppingOldLines) {
    run("call Game.Say");
    // Info lines rank below error, so the filler is stored without being echoed 120000 times.
    engine::Log::set_echo_level(engine::LogLevel::error);
    for (int i = 0; i < 120000; ++i) engine::Log::info("FILLER");
    engine::Log::info("TEST: after the filler");
    // Put back before the checks, as the level belongs to the log as a whole and not to this
    // session.
    engine::Log::set_echo_level(engine::LogLevel::debug);
    std::ostringstream out;
    app::ScenarioRunner runner(*session, out);
    const auto r = runner.run("expect-log \"TEST: start\"\nexpect-log \"TEST: after the filler\"", "t.scn");
    EXPECT_EQ(r.passed, 1) << out.str();
    EXPECT_THAT(out.str(), HasSubstr("t.scn:1: FAIL"));
}

// New commands can be added to a table, and adding one under an existing name replaces it.
TEST_F(AppTest, CommandTableTakesNewCommands) {
    auto commands = app::ScenarioCommands::standard();
    std::vector<std::string> seen;
    // The entry gives the usage text, the least and greatest number of arguments, whether a
    // success counts as passed, and the function. The count is checked before the function is
    // called, so it can read arg(0) without a test of its own.
    commands.add("echo", {"echo WORD...", 1, 3, true, [&](app::ScenarioContext& c) {
                              for (const auto& t : c.args()) seen.push_back(t.text);
                              return c.arg(0).text == "no" ? app::CommandResult::failure("told no")
                                                           : app::CommandResult::success();
                          }});
    // Ignores its argument and runs 2 frames, which shows below that the standard frames command
    // was not used. Its success is not counted, so passed stays at 1.
    commands.add("frames", {"frames N", 1, 1, false, [](app::ScenarioContext& c) { return c.run_frames(2); }});
    run("echo a \"b c\"\necho no\necho\nframes 100", commands);
    // Quoted words arrive as one argument without their quotes. The bare echo adds nothing, since
    // it was refused with the usage text.
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b c", "no"}));
    EXPECT_EQ(result.passed, 1);
    EXPECT_EQ(result.failed, 2);
    EXPECT_THAT(output, HasSubstr("t.scn:2: FAIL: echo no: told no"));
    EXPECT_THAT(output, HasSubstr("t.scn:3: FAIL: echo: usage: echo WORD..."));
    EXPECT_EQ(at<Counter>("Game/Ticker")->frames, 2);
}

// The screenshot command hands the scene, the file and the size to whatever
// draws, and every way it can go wrong is a failed line, not a quiet skip.
TEST_F(AppTest, ScreenshotCommandPassesItsArgumentsOnAndReportsFailures) {
    struct Call {
        std::string path;
        int width = 0, height = 0;
        engine::Runtime* runtime = nullptr;
    };
    std::vector<Call> calls;
    // Builds a table whose screenshot command records the request instead of drawing, and then
    // reports success or the error "no display".
    const auto drawing = [&](bool works) {
        app::ScenarioCommands commands = app::ScenarioCommands::standard();
        // The function is called after drawing has returned, so it holds works by value; calls
        // outlives each run and is held by reference.
        app::add_screenshot_command(
            commands, [&calls, works](engine::Runtime& r, const std::string& path, int w, int h, std::string& error) {
                calls.push_back({path, w, h, &r});
                if (!works) error = "no display";
                return works;
            });
        return commands;
    };

    run("screenshot \"shots/menu one.png\"\nscreenshot small.png 320x200\n", drawing(true));
    EXPECT_EQ(result.failed, 0) << output;
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].path, "shots/menu one.png");
    // Without a size on the line the picture is 1280 by 720.
    EXPECT_EQ(calls[0].width, 1280);
    EXPECT_EQ(calls[0].height, 720);
    EXPECT_EQ(calls[0].runtime, &runtime());
    EXPECT_EQ(calls[1].width, 320);
    EXPECT_EQ(calls[1].height, 200);

    // Emptied so that the check after the loop sees only what the bad lines caused.
    calls.clear();
    // A size without a height, one too small, one too large, one with a negative side, and an
    // empty file name.
    for (const char* bad : {"screenshot a.png 320", "screenshot a.png 8x8", "screenshot a.png 99999x100",
                            "screenshot a.png 10x-5", "screenshot \"\""}) {
        run(bad, drawing(true));
        EXPECT_EQ(result.failed, 1) << bad;
    }
    EXPECT_TRUE(calls.empty()) << "nothing is drawn for bad arguments";

    run("screenshot a.png", drawing(false));
    EXPECT_EQ(result.failed, 1);
    // The error set by the drawing function is passed on into the failed line.
    EXPECT_THAT(output, HasSubstr("no screenshot: no display"));

    app::ScenarioCommands none = app::ScenarioCommands::standard();
    // With an empty function the command is still known, so the scenario gets a message about the
    // missing window and not one about an unknown command.
    app::add_screenshot_command(none, {});
    run("screenshot a.png", std::move(none));
    EXPECT_EQ(result.failed, 1);
    EXPECT_THAT(output, HasSubstr("screenshots need the windowed game"));
}
