#pragma once
// The multisampled framebuffer the scene is drawn into (colour, depth and stencil), resolved into
// the window's own framebuffer once the scene is drawn, so that the UI drawn after it lies on a
// smooth-edged scene. Where the driver offers fewer samples it takes what there is; where it
// offers none (or the framebuffer cannot be made) the scene goes straight to the window.
// Needs a current GL context for its whole life.

#include "engine/window/GlTarget.h"

namespace engine {

class SceneRendererTarget {
 public:
  SceneRendererTarget() = default;
  ~SceneRendererTarget();
  SceneRendererTarget(const SceneRendererTarget&) = delete;
  SceneRendererTarget& operator=(const SceneRendererTarget&) = delete;

  // Binds the framebuffer to draw a width x height frame into, made again when the size or the
  // wanted sample count changes. False (and the window's framebuffer bound) without multisampling.
  bool Begin(int width, int height, int samples);
  // Resolves what was drawn into the window's framebuffer and leaves that bound.
  void End();
  // Samples of the last frame begun (1: drawn without multisampling).
  int Samples() const { return fbo_ && !failed_ ? samples_ : 1; }

 private:
  void Free();

  GLuint fbo_ = 0;
  GLuint color_ = 0;
  GLuint depthStencil_ = 0;
  int width_ = 0;
  int height_ = 0;
  int wanted_ = 0;
  int samples_ = 0;
  bool failed_ = false;
  bool active_ = false;
};

}  // namespace engine
