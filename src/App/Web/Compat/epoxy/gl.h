// The browser build draws with WebGL 2, which is OpenGL ES 3.0: this header stands in for
// libepoxy's there, so the desktop renderer (GLRenderer, its GL ES path) compiles unchanged.
#pragma once

#include <GLES3/gl3.h>
