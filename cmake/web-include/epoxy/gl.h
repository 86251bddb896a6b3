#pragma once
// The web build draws with WebGL 2: OpenGL ES 3.0 from emscripten's headers, no loader. The few
// desktop names the renderer still uses map to their ES 3.0 forms here, so that it compiles.
#include <GLES3/gl3.h>

// WebGL 2 is OpenGL ES 3.0, which has what the renderer takes from desktop 3.3.
inline int epoxy_gl_version() { return 33; }
inline void glClearDepth(double depth) { glClearDepthf(static_cast<float>(depth)); }
inline void glDrawBuffer(GLenum buffer) { glDrawBuffers(1, &buffer); }
// No border clamp in WebGL 2: the edge texels repeat instead, and setting a border colour is an
// ignored GL error.
#ifndef GL_CLAMP_TO_BORDER
#define GL_CLAMP_TO_BORDER GL_CLAMP_TO_EDGE
#endif
#ifndef GL_TEXTURE_BORDER_COLOR
#define GL_TEXTURE_BORDER_COLOR 0x1004
#endif
