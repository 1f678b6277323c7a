#pragma once
// OpenGL through libepoxy on the desktop, WebGL2 (OpenGL ES 3.0) in the
// browser. Only engine/render includes this.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

#include <string>

namespace engine::gl {

// Compiles and links a program from shader bodies in the common subset of
// GLSL 3.30 core and GLSL ES 3.00; the #version line (and the precision
// lines ES wants) are put in front here, then `defines` ("#define X 1\n").
// 0 with the log on failure.
GLuint build_program(const char* name, const char* vertex_body, const char* fragment_body, std::string& error,
                     const std::string& defines = "");

// The first GL error since the last call, or an empty string.
std::string take_error();

}  // namespace engine::gl
