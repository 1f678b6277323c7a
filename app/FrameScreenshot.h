#pragma once
// --screenshot: the frame numbered `frame` (from 1) is written as a PNG
// before it is shown, and the run ends there.
#include <string>

#include "engine/render/Window.h"

namespace app {

class FrameScreenshot {
public:
    // Frames before the first are taken as the first.
    FrameScreenshot(std::string path, int frame);
    FrameScreenshot(const FrameScreenshot&) = delete;
    FrameScreenshot& operator=(const FrameScreenshot&) = delete;

    // Asks for fixed frames, so the picture is the same every run, and adds the hook.
    void attach(engine::WindowOptions& window);

    // That frame, drawn: writes it and ends the run; earlier frames go on.
    bool drawn(const engine::DrawnFrame& frame);
    // After the run: 0 when the picture was written; 1 when it could not be
    // or the game ended before that frame (both reported in the log).
    int finish() const;

private:
    std::string path_;
    int frame_;
    bool taken_ = false;
    bool written_ = false;
};

}  // namespace app
