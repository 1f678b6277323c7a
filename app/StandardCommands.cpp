/*
 * Builds the standard command table and holds the handlers that change the store, load scenes, run
 * frames and check the outcome. A handler first converts its arguments and returns the converter's
 * message if that fails, then acts on the session; the expectations report a mismatch with the
 * wanted and the found value. The frame length and the log mark live in the runner, so what one
 * command sets there applies to the commands after it.
 */
#include "app/StandardCommands.h"

#include <cfloat>
#include <cmath>
#include <cstdio>

#include "app/CommandArgs.h"
#include "engine/core/Log.h"

namespace app {

// Each call builds a fresh table, so a caller may add to or replace commands in its own copy. If
// two groups used the same name, the one added later would win.
ScenarioCommands ScenarioCommands::standard() {
    ScenarioCommands commands;
    add_store_commands(commands);
    add_run_commands(commands);
    add_target_commands(commands);
    return commands;
}

namespace {

using Result = CommandResult;

std::string describe_stored(const std::optional<engine::StoredValue>& v) {
    if (!v) return "missing";
    if (const auto* i = std::get_if<std::int32_t>(&*v)) return "int " + std::to_string(*i);
    if (const auto* f = std::get_if<float>(&*v)) return "float " + number_text(*f);
    // Reached only when the value is neither an int nor a float. A new kind in StoredValue needs
    // its own branch above, as std::get throws on the wrong kind.
    return "string " + quote(std::get<std::string>(*v));
}

bool key_arg(const Token& token, std::string& key, std::string& error) {
    key = token.text;
    if (!key.empty()) return true;
    error = "the key is empty";
    return false;
}

// The stored value a store-set or expect-store argument stands for.
bool stored_arg(const std::string& kind, const Token& token, engine::StoredValue& out, std::string& error) {
    if (kind == "int") {
        std::int32_t i = 0;
        if (!int32_arg(token, i, error)) return false;
        out = i;
    } else if (kind == "float") {
        double d = 0.0;
        if (!number_arg(token, d, error)) return false;
        // Checked while still a double, because converting a value beyond the float range is
        // undefined: 1e39 is a fine double but lies above FLT_MAX, about 3.4e38.
        if (std::fabs(d) > FLT_MAX) {
            error = token.text + " is out of the range of a 32-bit float";
            return false;
        }
        out = static_cast<float>(d);
    } else if (kind == "string") {
        std::string s;
        if (!string_arg(token, s, error)) return false;
        out = s;
    } else {
        error = "'" + kind + "' is not a stored kind (int, float or string)";
        return false;
    }
    return true;
}

// The kinds must agree before the values are compared, so int 1 does not equal float 1. Floats are
// compared with nearly_equal, ints and strings exactly.
bool stored_equal(const engine::StoredValue& expected, const engine::StoredValue& found) {
    if (expected.index() != found.index()) return false;
    if (const auto* f = std::get_if<float>(&expected)) return nearly_equal(*f, std::get<float>(found));
    return expected == found;
}

Result store_set(ScenarioContext& c) {
    std::string key, error;
    engine::StoredValue value;
    // Both conversions come before any write, so a command with a bad key, kind or value leaves
    // the store as it was.
    if (!key_arg(c.arg(1), key, error) || !stored_arg(c.arg(0).text, c.arg(2), value, error))
        return Result::failure(error);
    if (const auto* i = std::get_if<std::int32_t>(&value))
        c.store().set_int(key, *i);
    else if (const auto* f = std::get_if<float>(&value))
        c.store().set_float(key, *f);
    else
        c.store().set_string(key, std::get<std::string>(value));
    return Result::success();
}

Result expect_store(ScenarioContext& c) {
    std::string key, error;
    if (!key_arg(c.arg(1), key, error)) return Result::failure(error);
    const auto found = c.store().peek(key);
    // Only the bare word selects this form; a quoted "missing" goes on to be treated as a kind.
    // The table allows 2 or 3 arguments for both forms together, so each form checks its own
    // count, and the check below also protects the read of arg(2).
    if (c.arg(0).text == "missing" && !c.arg(0).quoted) {
        if (c.args().size() != 2) return Result::failure("usage: expect-store missing KEY");
        if (found) return Result::mismatch("missing", describe_stored(found));
        return Result::success();
    }
    if (c.args().size() != 3) return Result::failure("usage: expect-store int|float|string KEY VALUE");
    engine::StoredValue expected;
    if (!stored_arg(c.arg(0).text, c.arg(2), expected, error)) return Result::failure(error);
    // An absent key is a mismatch too, and describe_stored then reports the found side as
    // "missing".
    if (!found || !stored_equal(expected, *found))
        return Result::mismatch(describe_stored(expected), describe_stored(found));
    return Result::success();
}

// Loads the scene at build index 0 through the session, so a failure carries the reason taken from
// the log.
Result boot(ScenarioContext& c) {
    std::string error;
    if (!c.session().load_now(0, error)) return Result::failure(error);
    return Result::success();
}

Result load(ScenarioContext& c) {
    int index = 0;
    std::string error;
    if (!scene_arg(c.arg(0), c.runtime(), index, error)) return Result::failure(error);
    // Unlike boot, this looks at no result of the load: success means only that the argument named
    // a scene. A scenario that depends on the scene should check it with expect-scene.
    c.runtime().load_scene(index);
    return Result::success();
}

Result frames(ScenarioContext& c) {
    std::uint64_t n = 0;
    // The limit of UINT64_MAX refuses only what does not fit the type; the frame limit is left to
    // run_frames.
    if (c.arg(0).quoted || !parse_count(c.arg(0).text, UINT64_MAX, n))
        return Result::failure("'" + c.arg(0).text + "' is not a whole number of frames");
    return c.run_frames(n);
}

Result seconds(ScenarioContext& c) {
    double s = 0.0;
    std::string error;
    if (!number_arg(c.arg(0), s, error)) return Result::failure(error);
    if (s < 0.0) return Result::failure("'" + c.arg(0).text + "' seconds is negative");
    // Must come before the division below, which would give infinity or NaN for a frame length of
    // 0.
    if (c.dt() <= 0.0) return Result::failure("the frame length is 0 (dt 0), so no number of frames lasts that long");
    // Rounds to the nearest frame, since the quotient of two doubles may fall just short of a
    // whole number. At 1/60 a frame, 0.5 seconds gives 30 frames, 0.01 gives 1 (from 0.6) and
    // 0.005 gives none (from 0.3).
    const double n = std::round(s / c.dt());
    // Compared as doubles before the cast at the end, because converting a double too large for
    // uint64_t is undefined.
    if (n > static_cast<double>(c.frame_limit()))
        return Result::failure(c.arg(0).text + " seconds is more than the limit of " + std::to_string(c.frame_limit()) +
                               " frames per command");
    return c.run_frames(static_cast<std::uint64_t>(n));
}

Result dt(ScenarioContext& c) {
    double value = 0.0;
    std::string error;
    if (!seconds_arg(c.arg(0), value, error)) return Result::failure(error);
    c.set_dt(value);
    return Result::success();
}

Result expect_scene(ScenarioContext& c) {
    const engine::Scene* scene = c.runtime().scene();
    const std::string found =
        scene ? quote(scene->name()) + " (index " + std::to_string(scene->build_index()) + ")" : "no scene";
    std::int32_t index = 0;
    // A bare whole number is a build index and anything else is a name, so a scene named 2 has to
    // be written "2" in quotes. A number outside the 32-bit range is also compared as a name.
    if (!c.arg(0).quoted && parse_int32(c.arg(0).text, index)) {
        if (!scene || scene->build_index() != index) return Result::mismatch("index " + c.arg(0).text, found);
    } else if (!scene || scene->name() != c.arg(0).text) {
        return Result::mismatch(quote(c.arg(0).text), found);
    }
    return Result::success();
}

// The message shows the expected value as the scenario wrote it, not as converted.
Result expect_number(const Token& token, double found) {
    double expected = 0.0;
    std::string error;
    if (!number_arg(token, expected, error)) return Result::failure(error);
    if (!nearly_equal(expected, found)) return Result::mismatch(token.text, number_text(found));
    return Result::success();
}

// The handler keeps its own copy of the name and looks the probe up each time it runs, so a probe
// may be installed after the table was built.
ScenarioCommand probe_command(const std::string& name, const std::string& usage) {
    return {usage, 1, 1, true, [name](ScenarioContext& c) {
                double value = 0.0;
                if (!c.session().probes().read(name, value))
                    return Result::failure("the " + name + " is not available yet");
                return expect_number(c.arg(0), value);
            }};
}

Result expect_log(ScenarioContext& c) {
    std::string wanted, error;
    if (!string_arg(c.arg(0), wanted, error)) return Result::failure(error);
    const auto& lines = c.runtime().services().log().lines();
    const std::uint64_t total = c.runtime().services().log().total_written();
    const std::uint64_t first_kept = total - lines.size();
    const std::uint64_t mark = c.runner().log_mark();
    // n is a line number over the whole log, while `lines` holds only the kept tail. With 1200
    // written and 1000 kept, first_kept is 200: a mark of 700 starts at lines[500], and a mark of
    // 50 starts at lines[0].
    for (std::uint64_t n = mark > first_kept ? mark : first_kept; n < total; ++n) {
        const std::string& text = lines[static_cast<std::size_t>(n - first_kept)].text;
        if (text.find(wanted) != std::string::npos) {
            // Steps past the matched line, so the next expect-log needs a later one and a run of
            // them checks order. A failed search leaves the mark in place.
            c.runner().set_log_mark(n + 1);
            return Result::success();
        }
    }
    // The mark can be set from outside, so the unsigned subtraction is guarded against a mark
    // beyond the total.
    const std::uint64_t searched = total > mark ? total - mark : 0;
    return Result::mismatch("a log line with " + quote(wanted),
                            "none among the " + std::to_string(searched) + " lines since the last match");
}

}  // namespace

void add_store_commands(ScenarioCommands& commands) {
    commands.add("store-clear", {"store-clear", 0, 0, false, [](ScenarioContext& c) {
                                     c.store().clear_all();
                                     return Result::success();
                                 }});
    commands.add("store-set", {"store-set int|float|string KEY VALUE", 3, 3, false, store_set});
    commands.add("expect-store",
                 {"expect-store int|float|string KEY VALUE  or  expect-store missing KEY", 2, 3, true, expect_store});
}

// The fourth value decides whether a pass is counted: true for the expectations, false for the
// commands that only act.
void add_run_commands(ScenarioCommands& commands) {
    commands.add("boot", {"boot", 0, 0, false, boot});
    commands.add("load", {"load NAME|INDEX", 1, 1, false, load});
    commands.add("frames", {"frames N", 1, 1, false, frames});
    commands.add("seconds", {"seconds S", 1, 1, false, seconds});
    commands.add("dt", {"dt SECONDS", 1, 1, false, dt});
    commands.add("expect-scene", {"expect-scene NAME|INDEX", 1, 1, true, expect_scene});
    commands.add("expect-timescale", {"expect-timescale VALUE", 1, 1, true, [](ScenarioContext& c) {
                                          return expect_number(c.arg(0), c.runtime().time_scale());
                                      }});
    commands.add("expect-master-volume", probe_command("master-volume", "expect-master-volume VALUE"));
    commands.add("expect-control-mode", probe_command("control-mode", "expect-control-mode N"));
    commands.add("expect-log", {"expect-log \"LINE\"", 1, 1, true, expect_log});
}

}  // namespace app
