/*
 * Waits for one chosen frame, writes it to a PNG from the drawn hook and turns the outcome into an
 * exit code. attach() comes before the run and finish() after it.
 */
#include "app/FrameScreenshot.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "engine/core/Log.h"

namespace app {

FrameScreenshot::FrameScreenshot(std::string path, int frame) : path_(std::move(path)), frame_(std::max(frame, 1)) {}

void FrameScreenshot::attach(engine::WindowOptions& window) {
    window.fixed_frames = true;
    window.hooks.add({.drawn = [this](engine::Runtime&, const engine::DrawnFrame& f) { return drawn(f); }});
}

bool FrameScreenshot::drawn(const engine::DrawnFrame& frame) {
    if (frame.number < static_cast<std::uint64_t>(frame_)) return true;
    taken_ = true;
    // This text stands when the frame has no write_png, since && then skips the call that could
    // replace it.
    std::string error = "cannot read the frame back";
    written_ = frame.write_png && frame.write_png(path_, error);
    if (written_)
        engine::Log::info("RENDER: screenshot " + path_);
    else
        engine::Log::error("RENDER: screenshot failed: " + error);
    return false;
}

int FrameScreenshot::finish() const {
    if (!taken_) engine::Log::error("RENDER: the game ended before the screenshot frame");
    return written_ ? 0 : 1;
}

}  // namespace app
