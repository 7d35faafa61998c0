// The desktop GL passes include <epoxy/gl.h>; in the browser build that name is this header, which
// gives them OpenGL ES 3.0 (WebGL 2) from emscripten instead. Every call those passes make exists there.
#pragma once
#include <GLES3/gl3.h>
