#pragma once
// The one place the view includes OpenGL: the ES 3.0 API, which is also the common subset of
// desktop OpenGL 3.3 core that the renderer is written against (libOpenGL exports every entry point).

#define GL_GLEXT_PROTOTYPES 1
#include <GLES3/gl3.h>
