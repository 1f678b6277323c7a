#pragma once
// One level of the shipped pick-and-drop scene, driven by the autopilot in
// frames of 1/60 s, as `busgame --autopilot` plays it headless.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Session.h"
#include "engine/content/SceneFile.h"
#include "engine/core/Runtime.h"
#include "engine/store/Store.h"
#include "game/pickdrop/Autopilot.h"
#include "game/pickdrop/GamePlayPickDrop.h"
#include "game/state/SavedKeys.h"
#include "game/state/SceneTable.h"

namespace levelplay {

inline constexpr double kFrame = 1.0 / 60.0;
// Every level's limit is five minutes or more; the autopilot takes far less.
inline constexpr int kMostFrames = 300 * 60;

class LevelPlay {
public:
    explicit LevelPlay(int level) : session_(engine::Store::in_memory()) {
        std::vector<engine::SceneEntry> entries;
        if (!engine::load_build_list(BUSGAME_CONTENT_DIR, entries, error_)) return;
        runtime().set_build_list(entries, engine::scene_file_source(BUSGAME_CONTENT_DIR));
        session_.store().set_int(game::keys::level_no, level);
        game::Autopilot::set_engaged_by_default(runtime(), true);
        started_ = session_.load_now(runtime().scene_index(game::scenes::pick_and_drop_name), error_);
    }

    bool started() const { return started_; }
    const std::string& error() const { return error_; }
    engine::Runtime& runtime() { return session_.runtime(); }
    game::GamePlayPickDrop* controller() { return runtime().find_component<game::GamePlayPickDrop>(); }

    // The middle of the player's bus (its origin sits at road level).
    engine::Vec3 bus_middle() {
        engine::Object* bus = runtime().find_with_tag("Player");
        return bus ? bus->position() + engine::Vec3(0.0f, 1.5f, 0.0f) : engine::Vec3(0.0f);
    }

    // Runs frames, calling `each` after each one with its number (from 1),
    // until `stop` says so; false when it never did.
    bool run_until(const std::function<bool()>& stop, const std::function<void(int)>& each = nullptr) {
        for (int frame = 1; frame <= kMostFrames; ++frame) {
            runtime().run_frame(kFrame);
            if (each) each(frame);
            if (stop()) return true;
        }
        return false;
    }
    // Until the level is complete (or failed).
    bool run_until_over(const std::function<void(int)>& each = nullptr) {
        return run_until(
            [this] {
                const game::GamePlayPickDrop* c = controller();
                return c && c->gameOver;
            },
            each);
    }

private:
    app::Session session_;
    std::string error_;
    bool started_ = false;
};

}  // namespace levelplay
