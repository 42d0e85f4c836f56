// The GL entry points of the browser build: WebGL 2 is OpenGL ES 3.0, whose functions
// Emscripten links directly, so the renderer's loader header becomes ES 3.0's own.
#pragma once

#include <GLES3/gl3.h>
