/*
 * Builds shader programs that run on both desktop OpenGL and OpenGL ES, and reads GL errors.
 * build_program compiles each body behind the header that fits the context, links the two, and
 * frees what it made when a step fails. The calls need a current GL context.
 */
#include "engine/render/Gl.h"

#include <vector>

namespace engine::gl {

bool desktop_gl() {
#ifdef __EMSCRIPTEN__
    return false;
#else
    return epoxy_is_desktop_gl();
#endif
}

namespace {

const char* header() {
    if (desktop_gl()) return "#version 330 core\n";
    // ES fragment shaders have no default precision for floats or shadow samplers, so it is
    // declared here.
    return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n";
}

GLuint compile(GLenum kind, const char* body, const std::string& defines, std::string& log) {
    const GLuint shader = glCreateShader(kind);
    // The header must be first, since #version has to precede all other code.
    const char* parts[] = {header(), defines.c_str(), body};
    glShaderSource(shader, 3, parts, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zero character, so that text.data() is a valid empty string when there is no
    // log.
    std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(shader, static_cast<GLsizei>(text.size()), nullptr, text.data());
    log = text.data();
    glDeleteShader(shader);
    return 0;
}

}  // namespace

GLuint build_program(const char* name, const char* vertex_body, const char* fragment_body, std::string& error,
                     const std::string& defines) {
    std::string log;
    const GLuint vs = compile(GL_VERTEX_SHADER, vertex_body, defines, log);
    if (!vs) {
        error = std::string("RENDER: vertex shader '") + name + "': " + log;
        return 0;
    }
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragment_body, defines, log);
    if (!fs) {
        glDeleteShader(vs);
        error = std::string("RENDER: fragment shader '") + name + "': " + log;
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // An attached shader is only marked here; GL frees it together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok) return program;
    std::vector<char> text(1024, '\0');
    glGetProgramInfoLog(program, static_cast<GLsizei>(text.size()), nullptr, text.data());
    error = std::string("RENDER: program '") + name + "': " + text.data();
    glDeleteProgram(program);
    return 0;
}

std::string take_error() {
    const GLenum e = glGetError();
    std::string out;
    if (e != GL_NO_ERROR) out = "GL error " + std::to_string(e);
    // Drops further recorded errors, so the next call does not report old ones.
    while (glGetError() != GL_NO_ERROR) {
    }
    return out;
}

}  // namespace engine::gl
