#pragma once
// OpenGL through libepoxy. Only engine/render includes this.
#include <epoxy/gl.h>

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
