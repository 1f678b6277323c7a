#pragma once
// OpenGL through libepoxy on the desktop, WebGL2 (OpenGL ES 3.0) in the
// browser. Only engine/render includes this.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
// Desktop-only names, so shared code can name them behind desktop_gl().
#ifndef GL_POINT_SIZE_RANGE
#define GL_POINT_SIZE_RANGE 0x0B12
#endif
#ifndef GL_PROGRAM_POINT_SIZE
#define GL_PROGRAM_POINT_SIZE 0x8642
#endif
#else
#include <epoxy/gl.h>
#endif

#include <string>

namespace engine::gl {

// True for a desktop OpenGL context, false for OpenGL ES and WebGL2.
bool desktop_gl();

// Compiles and links a program from shader bodies in the common subset of
// GLSL 3.30 core and GLSL ES 3.00; the #version line (and the precision
// lines ES wants) are put in front here, then `defines` ("#define X 1\n").
// 0 with the log on failure.
GLuint build_program(const char* name, const char* vertex_body, const char* fragment_body, std::string& error,
                     const std::string& defines = "");

// The first GL error since the last call, or an empty string.
std::string take_error();

}  // namespace engine::gl
