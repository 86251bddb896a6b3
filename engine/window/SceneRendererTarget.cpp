/*
 * Keeps one set of multisampled renderbuffers alive between frames and chooses per frame between
 * them and the window. Begin rebuilds them only when the request changes, and a failed request is
 * remembered so that it is neither retried nor logged again every frame. End does work only after
 * a Begin that returned true, which active_ records.
 */
#include "engine/window/SceneRendererTarget.h"

#include <algorithm>

#include "engine/log/Log.h"

namespace engine {

SceneRendererTarget::~SceneRendererTarget() { Free(); }

void SceneRendererTarget::Free() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (color_) glDeleteRenderbuffers(1, &color_);
  if (depthStencil_) glDeleteRenderbuffers(1, &depthStencil_);
  // Zeroed names make a second Free harmless and let Begin see that nothing is allocated.
  fbo_ = color_ = depthStencil_ = 0;
}

bool SceneRendererTarget::Begin(int width, int height, int samples) {
  active_ = false;
  if (width <= 0 || height <= 0 || samples <= 1) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return false;
  }
  // Compared with the count asked for, not the count obtained: if 8 is wanted and the driver
  // allows 4, comparing with 4 would rebuild the buffers every frame.
  if (width != width_ || height != height_ || samples != wanted_) {
    Free();
    width_ = width;
    height_ = height;
    wanted_ = samples;
    failed_ = false;
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    samples_ = std::min(samples, static_cast<int>(most));
    if (samples_ > 1) {
      glGenRenderbuffers(1, &color_);
      glBindRenderbuffer(GL_RENDERBUFFER, color_);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width, height);
      glGenRenderbuffers(1, &depthStencil_);
      glBindRenderbuffer(GL_RENDERBUFFER, depthStencil_);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH24_STENCIL8, width, height);
      glBindRenderbuffer(GL_RENDERBUFFER, 0);
      glGenFramebuffers(1, &fbo_);
      glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil_);
      failed_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE;
    } else {
      failed_ = true;
    }
    if (failed_) {
      Log::Info("Window: no multisampled framebuffer; the scene is drawn without smoothing its edges");
      Free();
    }
  }
  if (failed_ || !fbo_) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return false;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  active_ = true;
  return true;
}

void SceneRendererTarget::End() {
  if (!active_) return;
  active_ = false;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // Resolving samples needs source and destination rectangles of equal size. Only colour is
  // copied, so the window's own depth and stencil keep their contents.
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace engine
