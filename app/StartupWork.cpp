#include "app/StartupWork.h"

#include <atomic>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Ui.h"
#include "engine/view/Camera.h"
#include "engine/view/Lighting.h"
#include "engine/view/MeshView.h"
#include "engine/view/Pictures.h"

namespace app {

// The worker gets its own copy of the pointer to the flag. done_ is declared before worker_, so it
// exists by the time the thread starts.
PicturesAhead::PicturesAhead()
    : worker_([done = done_](std::stop_token stop) {
          for (const std::string& name : engine::picture_registry().names()) {
              // Checked between pictures, so a stop request lets the current one finish and leaves
              // done() false.
              if (stop.stop_requested()) return;
              engine::picture_registry().find(name);
          }
          done->store(true);
      }) {}

// The jthread member asks the worker to stop and then joins it, so this may block for the picture
// in progress.
PicturesAhead::~PicturesAhead() = default;

void PicturesAhead::wait() {
    // Joining does not request a stop, so the remaining pictures still get made. The test makes a
    // second call harmless.
    if (worker_.joinable()) worker_.join();
}

namespace {

engine::Object* mesh(engine::Scene& scene, const char* kind, engine::Vec3 position, engine::Vec3 scale,
                     const char* texture = "") {
    engine::Object* o = scene.create_object(kind);
    o->set_local_position(position);
    o->set_local_scale(scale);
    auto* view = o->add<engine::MeshView>();
    view->mesh = kind;
    view->texture = texture;
    // An empty name means an untextured mesh with tiling 0. The name is read here, so it must not
    // be null.
    view->texture_tiling = texture[0] ? 4.0f : 0.0f;
    return o;
}

engine::Object* ui(engine::Scene& scene, engine::Object* canvas, engine::Vec2 position, engine::Vec2 size) {
    engine::Object* o = scene.create_object("Element", canvas);
    auto* layout = o->add<engine::RectLayout>();
    layout->anchored_position = position;
    layout->size = size;
    return o;
}

}  // namespace

void build_menu_lookalike(engine::Scene& scene) {
    engine::Object* sun = scene.create_object("Sun");
    sun->set_local_euler({50.0f, 25.0f, 0.0f});
    sun->add<engine::DirectionalLight>();
    sun->add<engine::SkySettings>()->fog = false;
    engine::Object* camera = scene.create_object("Camera");
    camera->set_local_position({0.0f, 3.4f, -4.0f});
    camera->set_local_euler({8.0f, 0.0f, 0.0f});
    camera->add<engine::Camera>();
    mesh(scene, "plane", {0.0f, 0.0f, 8.0f}, {40.0f, 1.0f, 40.0f}, "concrete");
    mesh(scene, "box", {0.0f, 6.0f, 26.0f}, {40.0f, 12.0f, 0.5f}, "brick");
    mesh(scene, "box", {-3.0f, 0.6f, 8.0f}, {1.6f, 1.2f, 0.8f});
    mesh(scene, "cylinder", {2.0f, 0.5f, 8.0f}, {1.2f, 1.0f, 1.2f});
    engine::Object* canvas = scene.create_object("Canvas");
    canvas->add<engine::Canvas>();
    ui(scene, canvas, {-200.0f, 0.0f}, {120.0f, 60.0f})->add<engine::Image>();
    ui(scene, canvas, {-60.0f, 0.0f}, {60.0f, 60.0f})->add<engine::Image>()->picture = "coin";
    ui(scene, canvas, {60.0f, 0.0f}, {120.0f, 60.0f})->add<engine::Button>();
    ui(scene, canvas, {200.0f, 0.0f}, {160.0f, 30.0f})->add<engine::Slider>()->value = 0.5f;
    ui(scene, canvas, {0.0f, 100.0f}, {300.0f, 60.0f})->add<engine::Text>()->text = "Kerbside Buses";
}

// The helper writes backend and error, and the main thread reads them only after seeing done set
// or after joining. That order is what makes plain members enough.
struct AudioOpening::Shared {
    std::atomic<bool> done{false};
    std::unique_ptr<engine::AudioBackend> backend;
    std::string error;
};

AudioOpening::~AudioOpening() {
    // Joined first, so that the result read below is complete; a device that is slow to open holds
    // up destruction.
    if (worker_.joinable()) worker_.join();
    // Ended before it was installed: the reason for no sound is still told.
    if (shared_ && !installed_ && !shared_->backend) engine::Log::warning("AUDIO: " + shared_->error);
    if (runtime_) runtime_->remove_system(this);
}

void AudioOpening::start(engine::Runtime& runtime, Opener opener) {
    // One start per object: a second call, or one without an opener, changes nothing.
    if (shared_ || !opener) return;
    shared_ = std::make_shared<Shared>();
    runtime_ = &runtime;
    runtime.add_system(this);
    worker_ = std::thread([shared = shared_, opener] {
        shared->backend = opener(shared->error);
        // The release store pairs with the acquire load in install(), which makes backend and
        // error visible along with the flag.
        shared->done.store(true, std::memory_order_release);
    });
}

void AudioOpening::install(bool wait) {
    if (installed_ || !shared_) return;
    // Without wait, an unfinished helper is left alone and the next frame asks again.
    if (!wait && !shared_->done.load(std::memory_order_acquire)) return;
    worker_.join();
    // Set even when there is no backend, so the warning is given once and not repeated by the
    // destructor.
    installed_ = true;
    if (shared_->backend)
        engine::Audio::of(*runtime_).set_backend(std::move(shared_->backend));
    else
        engine::Log::warning("AUDIO: " + shared_->error);
}

// The runtime is walking its systems here: this one stays among them, idle, until destroyed.
void AudioOpening::before_frame(engine::Runtime&) { install(false); }

// Blocks the change of scene until the device is open or has failed.
void AudioOpening::scene_ending(engine::Runtime&) { install(true); }

}  // namespace app
