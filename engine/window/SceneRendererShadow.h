#pragma once
// The main light's shadow map: the depth of everything that casts a shadow, seen along the light
// with an orthographic box that covers what the camera sees up to kDistance metres, so that the
// lit pass can tell which surfaces the light does not reach. The box moves in whole texels, so
// shadows do not shimmer as the camera turns. Needs a current GL context for its whole life.

#include <string>

#include "engine/camera/Mat4.h"
#include "engine/math/Vec3.h"
#include "engine/window/GlProgram.h"
#include "engine/window/GlTarget.h"

namespace engine {

class Camera;

class SceneRendererShadow {
 public:
  static constexpr int kSize = 1024;          // texels a side
  static constexpr float kDistance = 22.0f;   // metres from the camera that get shadows

  SceneRendererShadow() = default;
  ~SceneRendererShadow();
  SceneRendererShadow(const SceneRendererShadow&) = delete;
  SceneRendererShadow& operator=(const SceneRendererShadow&) = delete;

  bool Init(std::string& error);
  // Binds the map, clears it and aims it along the light (travelling along `lightDirection`).
  void Begin(const Camera& camera, Vec3 lightDirection);
  void Draw(const Mat4& model, GLuint vao, GLsizei indexCount);
  // Leaves the given framebuffer bound with a width x height viewport.
  void End(GLuint framebuffer, int width, int height);

  // World to the map: x, y in 0..1 across it, z the depth 0..1 it compares.
  const Mat4& WorldToMap() const { return worldToMap_; }
  GLuint Texture() const { return texture_; }
  // One texel's width in world units (for the lit pass's offset along normals).
  float TexelSize() const { return texel_; }

 private:
  GlProgram depth_;
  GLint uLightViewProj_ = -1, uModel_ = -1;
  GLuint fbo_ = 0;
  GLuint texture_ = 0;
  Mat4 lightViewProj_ = Mat4::Identity();
  Mat4 worldToMap_ = Mat4::Identity();
  float texel_ = 0.0f;
};

}  // namespace engine
