/*
 * Turns GLSL source text into a linked GL program. build puts the shader_header text in front of
 * both stages, compiles each, links them, and only then replaces the program it holds, so a failed
 * rebuild leaves the earlier program usable. The GL context must be current for building and for
 * destruction.
 */
#include "engine/view/shader_program.h"

#include <vector>

namespace hw::view {

namespace {

// Returns 0 on failure, with the shader object already deleted and the GL log in `log`; on success
// `log` is left alone and the caller owns the shader.
GLuint compile(GLenum stage, const std::string& source, std::string& log) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed byte, so the buffer still reads as an empty C string when GL reports a
    // log length of 0.
    std::vector<char> text_log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(shader, length, nullptr, text_log.data());
    log = text_log.data();
    glDeleteShader(shader);
    return 0;
}

}  // namespace

std::string shader_header(bool gles) {
    return std::string(gles ? "#version 300 es\n" : "#version 330 core\n") +
           "precision highp float;\nprecision highp int;\nprecision highp sampler2D;\n"
           "precision highp sampler2DShadow;\n";
}

ShaderProgram::~ShaderProgram() {
    if (program_ != 0) glDeleteProgram(program_);
}

bool ShaderProgram::build(std::string_view name, bool gles, std::string_view vertex,
                          std::string_view fragment, std::string& error) {
    const std::string header = shader_header(gles);
    std::string log;
    const GLuint vs = compile(GL_VERTEX_SHADER, header + std::string(vertex), log);
    if (vs == 0) {
        error = "shader \"" + std::string(name) + "\": vertex stage does not compile: " + log;
        return false;
    }
    const GLuint fs = compile(GL_FRAGMENT_SHADER, header + std::string(fragment), log);
    if (fs == 0) {
        glDeleteShader(vs);
        error = "shader \"" + std::string(name) + "\": fragment stage does not compile: " + log;
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only flagged for deletion here; GL frees them together with the
    // program, so the failure path below has just the program to release.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> text_log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
        glGetProgramInfoLog(program, length, nullptr, text_log.data());
        glDeleteProgram(program);
        error = "shader \"" + std::string(name) + "\" does not link: " + text_log.data();
        return false;
    }
    if (program_ != 0) glDeleteProgram(program_);
    program_ = program;
    return true;
}

}  // namespace hw::view
