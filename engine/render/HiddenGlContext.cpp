/*
 * Brings up SDL video, a window and a context in that order, recording each in a member so the
 * destructor can undo an open() that stopped halfway.
 */
#include "engine/render/HiddenGlContext.h"

#include <SDL.h>

#include "engine/render/Gl.h"

namespace engine {

// Undoes open() backwards, the context before its window; SDL counts video users, so only a start
// that succeeded is given back.
HiddenGlContext::~HiddenGlContext() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    if (started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool HiddenGlContext::open(int width, int height, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return false;
    }
    started_ = true;
    // SDL applies these when it creates the window and context, so they must be set first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow("measure", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    window_ = window;
    if (!window) {
        error = SDL_GetError();
        return false;
    }
    context_ = SDL_GL_CreateContext(window);
    if (!context_) {
        error = std::string("no OpenGL 3.3 context: ") + SDL_GetError();
        return false;
    }
    // Drawing covers the drawable's real pixels, whatever size was requested.
    SDL_GL_GetDrawableSize(window, &width_, &height_);
    glViewport(0, 0, width_, height_);
    return true;
}

void HiddenGlContext::clear(float r, float g, float b) {
    glClearColor(r, g, b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// GL calls can return before their work has run, so a timer stopped without this could miss it.
void HiddenGlContext::finish() { glFinish(); }

}  // namespace engine
