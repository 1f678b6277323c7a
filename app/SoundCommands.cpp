/*
 * Lets scenarios check which sounds were started and what is playing, using the records of the
 * silent backend. Each start has a number, and a SoundMark in the runtime's services holds the
 * number up to which starts are done with. expect-sound and sound-mark move that mark and
 * expect-no-sound only reads it, so the order of these commands in a scenario matters.
 * expect-playing and expect-sound-volume ignore the mark and ask about the present voices.
 */
#include "app/SoundCommands.h"

#include "app/CommandArgs.h"
#include "engine/audio/Audio.h"
#include "engine/core/Runtime.h"

namespace app {

namespace {

using Result = CommandResult;

// The number of the last start a passing expect-sound matched, per runtime.
struct SoundMark {
    std::uint64_t last = 0;
};

// The cast gives nullptr for any other backend, and only then is `error` set. Callers must return
// on nullptr before they use the records.
const engine::SilentBackend* recorder(ScenarioContext& c, std::string& error) {
    const auto* silent = dynamic_cast<const engine::SilentBackend*>(&engine::Audio::of(c.runtime()).backend());
    if (!silent) error = "the sound goes to a device; only a headless run records what plays";
    return silent;
}

// The first start of the clip after the mark, or nullptr.
const engine::SilentBackend::Start* started_since(const engine::SilentBackend& out, const std::string& clip,
                                                  std::uint64_t mark) {
    for (const auto& start : out.starts())
        if (start.number > mark && start.clip == clip) return &start;
    return nullptr;
}

// Supplies the "found" half of a failed expect-sound: the clips started after the mark, in the
// order recorded, with repeats kept.
std::string starts_since(const engine::SilentBackend& out, std::uint64_t mark) {
    std::string names;
    for (const auto& start : out.starts())
        if (start.number > mark) names += (names.empty() ? "" : ", ") + start.clip;
    return names.empty() ? "no sound started since the last match" : "only " + names;
}

Result expect_sound(ScenarioContext& c) {
    std::string error;
    const engine::SilentBackend* out = recorder(c, error);
    if (!out) return Result::failure(error);
    SoundMark& mark = c.runtime().services().get<SoundMark>();
    const std::string& clip = c.arg(0).text;
    if (const auto* start = started_since(*out, clip, mark.last)) {
        // Moves to the matched start, not to the newest one, so later starts can still be matched.
        // With starts A 1, B 2, A 3, expecting B sets the mark to 2; A then matches start 3, never
        // start 1.
        mark.last = start->number;
        return Result::success();
    }
    return Result::mismatch("a start of '" + clip + "'", starts_since(*out, mark.last));
}

Result expect_no_sound(ScenarioContext& c) {
    std::string error;
    const engine::SilentBackend* out = recorder(c, error);
    if (!out) return Result::failure(error);
    // Takes a copy, so a passing check leaves the mark alone and the next command looks at the
    // same starts.
    const std::uint64_t mark = c.runtime().services().get<SoundMark>().last;
    const std::string& clip = c.arg(0).text;
    if (started_since(*out, clip, mark)) return Result::mismatch("no start of '" + clip + "'", "one");
    return Result::success();
}

Result expect_playing(ScenarioContext& c) {
    std::string error;
    bool wanted = false;
    const engine::SilentBackend* out = recorder(c, error);
    if (!out) return Result::failure(error);
    if (!bool_arg(c.arg(1), wanted, error)) return Result::failure(error);
    const bool playing = out->playing_voice(c.arg(0).text) != 0;
    if (playing != wanted) return Result::mismatch(wanted ? "true" : "false", playing ? "true" : "false");
    return Result::success();
}

Result sound_mark(ScenarioContext& c) {
    std::string error;
    const engine::SilentBackend* out = recorder(c, error);
    if (!out) return Result::failure(error);
    // Puts the mark at the total so far, so that the following checks see only starts made after
    // this command.
    c.runtime().services().get<SoundMark>().last = out->starts_total();
    return Result::success();
}

// VALUE, or MIN MAX for a volume that follows play (the engine's).
Result expect_sound_volume(ScenarioContext& c) {
    std::string error;
    double low = 0.0, high = 0.0;
    const engine::SilentBackend* out = recorder(c, error);
    if (!out) return Result::failure(error);
    if (!number_arg(c.arg(1), low, error)) return Result::failure(error);
    const bool range = c.args().size() == 3;
    if (range && !number_arg(c.arg(2), high, error)) return Result::failure(error);
    const std::string wanted = range ? "from " + number_text(low) + " to " + number_text(high) : number_text(low);
    const engine::VoiceId voice = out->playing_voice(c.arg(0).text);
    // A clip without a voice fails even when the wanted volume is 0: silence and not playing are
    // different results.
    if (voice == 0) return Result::mismatch(wanted, "'" + c.arg(0).text + "' not playing");
    const double found = out->output_volume(voice);
    // Both ends of a range are included and widened by kTolerance, so a volume that rounds to just
    // outside MIN or MAX still passes.
    const bool ok = range ? found >= low - kTolerance && found <= high + kTolerance : nearly_equal(low, found);
    if (!ok) return Result::mismatch(wanted, number_text(found));
    return Result::success();
}

}  // namespace

// The handlers read their arguments by index without checking the count, so each minimum here must
// cover them: expect_playing reads arg(1) and therefore needs 2. Only expect_sound_volume looks at
// the count, to tell its two forms apart.
void add_sound_commands(ScenarioCommands& commands) {
    commands.add("expect-sound", {"expect-sound CLIP", 1, 1, true, expect_sound});
    commands.add("expect-no-sound", {"expect-no-sound CLIP", 1, 1, true, expect_no_sound});
    commands.add("expect-playing", {"expect-playing CLIP true|false", 2, 2, true, expect_playing});
    commands.add("expect-sound-volume", {"expect-sound-volume CLIP VALUE  or  expect-sound-volume CLIP MIN MAX", 2, 3,
                                         true, expect_sound_volume});
    commands.add("sound-mark", {"sound-mark", 0, 0, false, sound_mark});
}

}  // namespace app
