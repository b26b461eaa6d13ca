#pragma once
// Compiled and linked GLSL programs, written once for OpenGL 3.3 core and OpenGL ES 3.0.

#include <string>
#include <string_view>

#include "engine/view/gl_api.h"

namespace hw::view {

/// One linked program; owns the GL object (needs the context current while it lives). Sources
/// are given without a #version line: the header for the context is put in front.
class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    /// Compiles and links; false with `error` naming the program `name` and the GL log.
    bool build(std::string_view name, bool gles, std::string_view vertex, std::string_view fragment,
               std::string& error);
    /// The GL program object (0 before a successful build).
    GLuint id() const { return program_; }
    /// Location of uniform `name` (-1 when the program has none of that name).
    GLint uniform(const char* name) const { return glGetUniformLocation(program_, name); }

private:
    GLuint program_ = 0;
};

/// The line put in front of every shader: "#version 300 es" or "#version 330 core", then the
/// default precisions (accepted and ignored by desktop GLSL).
std::string shader_header(bool gles);

}  // namespace hw::view
