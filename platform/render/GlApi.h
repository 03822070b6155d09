#pragma once

// The OpenGL entry points: desktop OpenGL 3.3 through epoxy, or WebGL 2 (OpenGL ES 3.0) in the browser.
// The renderer uses only what both offer.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
