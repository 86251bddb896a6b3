#pragma once
// What differs between the desktop's OpenGL 3.3 core and a browser's WebGL2 (OpenGL ES 3.0), kept
// in one place so that the renderers read the same on both.

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace engine {

// The lines in front of every shader source (GlProgram adds them): GLSL 3.30 core on the desktop,
// GLSL ES 3.00 with the precisions it asks for in a browser. A source that must differ tests
// GL_ES, which only the ES compiler defines.
#ifdef __EMSCRIPTEN__
inline constexpr const char* kGlslPrelude =
    "#version 300 es\n"
    "precision highp float;\n"
    "precision highp int;\n"
    "precision highp sampler2D;\n"
    "precision highp sampler2DShadow;\n";
inline constexpr const char* kImGuiGlslVersion = "#version 300 es";
#else
inline constexpr const char* kGlslPrelude = "#version 330 core\n";
inline constexpr const char* kImGuiGlslVersion = "#version 330 core";
#endif

// Depth cleared to the far plane: glClearDepth is desktop GL's, glClearDepthf ES's.
inline void ClearDepthToFar() {
#ifdef __EMSCRIPTEN__
  glClearDepthf(1.0f);
#else
  glClearDepth(1.0);
#endif
}

}  // namespace engine
