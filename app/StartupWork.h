#pragma once
// Start-up work that the windowed game does while the boot splash waits out
// its delay (on helper threads where it can), instead of before the first
// frame or in the main menu's first frame.
#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Runtime.h"

namespace app {

// Makes every generated picture ahead of its first use (the picture registry
// keeps them), so that no frame waits for one. Stops early when destroyed.
class PicturesAhead {
public:
    PicturesAhead();
    ~PicturesAhead();
    PicturesAhead(const PicturesAhead&) = delete;
    PicturesAhead& operator=(const PicturesAhead&) = delete;

    // Waits until every picture is made.
    void wait();
    bool done() const { return done_->load(); }

private:
    std::shared_ptr<std::atomic<bool>> done_ = std::make_shared<std::atomic<bool>>(false);
    std::jthread worker_;
};

// A small scene of what the main menu draws: a lit, shadowed, textured and
// plain world under a sky, and an interface of plain and pictured images, a
// plate button, a slider and text; only engine components, whose hooks do
// nothing outside their scene. Drawn once off the screen while the splash
// shows (engine::draw_ahead), it moves the software renderer's shader
// compiles, the world renderer's first use and the menu's textures out of
// the menu's first frame.
void build_menu_lookalike(engine::Scene& scene);

// Opens the sound device on a helper thread, started once the window's
// video subsystem is up, and installs it (engine::Audio::set_backend of that runtime) on the
// main thread: at the first frame after it is open, and at the latest when
// the first scene ends, before the next one can play anything. Meant for a
// first scene that plays no sound (the boot splash).
class AudioOpening : public engine::System {
public:
    AudioOpening() = default;
    ~AudioOpening() override;
    AudioOpening(const AudioOpening&) = delete;
    AudioOpening& operator=(const AudioOpening&) = delete;

    // `opener` makes the backend (nullptr with a reason for none); it runs on
    // the helper thread. Joins `runtime`'s systems for as long as this lives.
    using Opener = std::unique_ptr<engine::AudioBackend> (*)(std::string& error);
    void start(engine::Runtime& runtime, Opener opener);
    bool installed() const { return installed_; }

    void before_frame(engine::Runtime& runtime) override;
    void scene_ending(engine::Runtime& runtime) override;

private:
    // Installs what the helper made, waiting for it when `wait`.
    void install(bool wait);

    struct Shared;
    std::shared_ptr<Shared> shared_;
    std::thread worker_;
    engine::Runtime* runtime_ = nullptr;
    bool installed_ = false;
};

}  // namespace app
