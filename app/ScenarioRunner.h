#pragma once
// Runs scenario text against a session, one command a line, and reports
// every failure as  FILE:LINE: FAIL: <command>: <message>  followed by a
// final "N passed, M failed" line. Commands come from a table that other
// modules extend with their own (driving, screenshots, ...).
#include <cstdint>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "app/ScenarioSyntax.h"
#include "app/Session.h"
#include "app/Target.h"

namespace app {

struct CommandResult {
    bool ok = true;
    std::string message;

    static CommandResult success() { return {}; }
    static CommandResult failure(std::string message) { return {false, std::move(message)}; }
    static CommandResult mismatch(const std::string& expected, const std::string& found) {
        return failure("expected " + expected + " - found " + found);
    }
};

class ScenarioRunner;

// What a command handler works with.
class ScenarioContext {
public:
    ScenarioContext(ScenarioRunner& runner, const std::vector<Token>& args) : runner_(runner), args_(args) {}

    Session& session();
    engine::Runtime& runtime() { return session().runtime(); }
    engine::Store& store() { return session().store(); }
    TargetResolver resolver() { return TargetResolver(runtime()); }
    const std::vector<Token>& args() const { return args_; }
    const Token& arg(std::size_t i) const { return args_[i]; }

    // The frame length of the run, which `dt` changes.
    double dt() const;
    void set_dt(double dt);
    std::uint64_t frame_limit() const;
    // Runs n frames of dt each; fails above the frame limit.
    CommandResult run_frames(std::uint64_t n);
    ScenarioRunner& runner() { return runner_; }

private:
    ScenarioRunner& runner_;
    const std::vector<Token>& args_;
};

struct ScenarioCommand {
    std::string usage;  // "frames N", shown when the arguments do not fit
    std::size_t min_args = 0;
    std::size_t max_args = 0;
    bool expectation = false;  // counted in "passed" when it passes
    std::function<CommandResult(ScenarioContext&)> run;
};

class ScenarioCommands {
public:
    // A later command of the same name replaces the earlier one.
    void add(const std::string& name, ScenarioCommand command) { commands_[name] = std::move(command); }
    const ScenarioCommand* find(const std::string& name) const;
    std::vector<std::string> names() const;

    // The commands of docs/scenarios.md.
    static ScenarioCommands standard();

private:
    std::map<std::string, ScenarioCommand> commands_;
};

struct ScenarioResult {
    int passed = 0;
    int failed = 0;
    bool ok() const { return failed == 0; }
};

class ScenarioRunner {
public:
    static constexpr std::uint64_t kDefaultFrameLimit = 10000000;

    ScenarioRunner(Session& session, std::ostream& out, ScenarioCommands commands = ScenarioCommands::standard());

    // Runs every line of `text`; `file` names the file in messages. Prints
    // the final line and returns the counts.
    ScenarioResult run(const std::string& text, const std::string& file);

    Session& session() { return session_; }
    double dt() const { return dt_; }
    // Must be finite and not negative.
    void set_dt(double dt) { dt_ = dt; }
    // The most frames one command may run.
    std::uint64_t frame_limit() const { return frame_limit_; }
    void set_frame_limit(std::uint64_t limit) { frame_limit_ = limit; }
    // Log line number (of the runtime's log) after which expect-log searches.
    std::uint64_t log_mark() const { return log_mark_; }
    void set_log_mark(std::uint64_t mark) { log_mark_ = mark; }

private:
    CommandResult run_line(const ScenarioLine& line, bool& expectation);

    Session& session_;
    std::ostream& out_;
    ScenarioCommands commands_;
    double dt_ = 1.0 / 60.0;
    std::uint64_t frame_limit_ = kDefaultFrameLimit;
    std::uint64_t log_mark_ = 0;
};

}  // namespace app
