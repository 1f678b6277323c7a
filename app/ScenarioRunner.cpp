/*
 * Runs a scenario's lines in order against one session and counts the results. run() parses the
 * text and hands each line to run_line(), which looks up the command, checks its argument count
 * and calls it with a ScenarioContext. Commands reach the session, the frame length and the frame
 * limit through that context, which forwards to the runner, so a changed dt holds for later
 * commands too.
 */
#include "app/ScenarioRunner.h"

#include <exception>

namespace app {

Session& ScenarioContext::session() { return runner_.session(); }
double ScenarioContext::dt() const { return runner_.dt(); }
void ScenarioContext::set_dt(double dt) { runner_.set_dt(dt); }
std::uint64_t ScenarioContext::frame_limit() const { return runner_.frame_limit(); }

CommandResult ScenarioContext::run_frames(std::uint64_t n) {
    // Checked before the first frame, so a refused request leaves the game where it was.
    if (n > frame_limit())
        return CommandResult::failure(std::to_string(n) + " frames is more than the limit of " +
                                      std::to_string(frame_limit()) + " frames per command");
    engine::Runtime& rt = runtime();
    const double dt = runner_.dt();
    for (std::uint64_t i = 0; i < n; ++i) rt.run_frame(dt);
    return CommandResult::success();
}

// The result points into the table, so it must not be used after the table is gone.
const ScenarioCommand* ScenarioCommands::find(const std::string& name) const {
    auto it = commands_.find(name);
    return it == commands_.end() ? nullptr : &it->second;
}

std::vector<std::string> ScenarioCommands::names() const {
    std::vector<std::string> out;
    for (const auto& [name, command] : commands_) out.push_back(name);
    return out;
}

ScenarioRunner::ScenarioRunner(Session& session, std::ostream& out, ScenarioCommands commands)
    : session_(session), out_(out), commands_(std::move(commands)), log_mark_(session.log_start()) {}

CommandResult ScenarioRunner::run_line(const ScenarioLine& line, bool& expectation) {
    const Token& name = line.words.front();
    if (name.quoted) return CommandResult::failure("a command name is a bare word, not a string");
    const ScenarioCommand* command = commands_.find(name.text);
    // An entry without a function is treated as unknown, as calling an empty one would throw.
    if (!command || !command->run) return CommandResult::failure("unknown command '" + name.text + "'");
    // Matters only on success; a failure is counted whatever the command's kind.
    expectation = command->expectation;
    const std::vector<Token> args(line.words.begin() + 1, line.words.end());
    if (args.size() < command->min_args || args.size() > command->max_args)
        return CommandResult::failure("usage: " + command->usage);
    ScenarioContext context(*this, args);
    // A throwing command becomes one failed line, and the rest of the scenario still runs.
    try {
        return command->run(context);
    } catch (const std::exception& e) {
        return CommandResult::failure(std::string("stopped by an error: ") + e.what());
    }
}

ScenarioResult ScenarioRunner::run(const std::string& text, const std::string& file) {
    ScenarioResult result;
    // A failed line does not end the run. Only successful expectations count as passed, so one
    // plain command and two expectations that hold give 2 passed, 0 failed.
    for (const ScenarioLine& line : parse_scenario(text)) {
        CommandResult outcome;
        bool expectation = false;
        if (!line.error.empty())
            outcome = CommandResult::failure("syntax error: " + line.error);
        else if (line.words.empty())
            continue;
        else
            outcome = run_line(line, expectation);
        if (!outcome.ok) {
            ++result.failed;
            out_ << file << ":" << line.number << ": FAIL: " << line.source << ": " << outcome.message << std::endl;
        } else if (expectation) {
            ++result.passed;
        }
    }
    out_ << result.passed << " passed, " << result.failed << " failed" << std::endl;
    return result;
}

}  // namespace app
