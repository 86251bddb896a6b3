/*
 * Renders the depth of shadow casters along the light and builds the matrix the lit pass uses to
 * look that depth up. Init runs once and must succeed; after that each frame calls Begin, then
 * Draw per mesh, then End. Begin fits a sphere round the visible range, derives both matrices from
 * it and leaves the depth program and framebuffer bound, and Draw relies on that state. WorldToMap
 * and TexelSize describe the latest Begin, so read them after it.
 */
#include "engine/window/SceneRendererShadow.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/object/SceneNode.h"

namespace engine {
namespace {

// Attribute 0 must hold the position in every vertex array passed to Draw.
const char* kDepthVertex = R"(layout(location = 0) in vec3 aPosition;
uniform mat4 uLightViewProj;
uniform mat4 uModel;
void main() { gl_Position = uLightViewProj * (uModel * vec4(aPosition, 1.0)); }
)";

// Empty because only the depth that rasterisation writes is wanted.
const char* kDepthFragment = R"(void main() {}
)";

}  // namespace

SceneRendererShadow::~SceneRendererShadow() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (texture_) glDeleteTextures(1, &texture_);
}

bool SceneRendererShadow::Init(std::string& error) {
  if (!depth_.Build(kDepthVertex, kDepthFragment, error)) return false;
  uLightViewProj_ = depth_.Uniform("uLightViewProj");
  uModel_ = depth_.Uniform("uModel");
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kSize, kSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  // Compared in the sampler with bilinear weights: each lookup is already a small soft filter.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
#ifdef __EMSCRIPTEN__
  // WebGL2 has no border colour: the lit shader leaves points outside the map unshadowed itself.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
#else
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
  const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};  // outside the map nothing is in shadow
  glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, white);
#endif
  // A shadow sampler then returns the comparison's result instead of the depth: 1 where the point
  // is no farther from the light than the stored caster, 0 where it lies behind it.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
  const GLenum noColour = GL_NONE;
  // There is no colour attachment, and some desktop GL versions report the framebuffer incomplete
  // if a draw or read buffer still names one.
  glDrawBuffers(1, &noColour);
  glReadBuffer(GL_NONE);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // The texture and framebuffer names are kept on failure; the destructor frees them.
  if (!complete) error = "the shadow map's framebuffer cannot be made";
  return complete;
}

void SceneRendererShadow::Begin(const Camera& camera, Vec3 lightDirection) {
  const SceneNode& eye = camera.Node();
  const Vec3 forward = eye.Forward();
  // A sphere round the camera's view up to kDistance (a box round it for an orthographic view).
  Vec3 centre;
  float radius = 0.0f;
  if (camera.orthographic) {
    const float h = camera.orthographicSize;
    const float w = h * camera.Aspect();
    const float depth = std::min(camera.farClipPlane, kDistance);
    centre = eye.Position() + forward * (depth * 0.5f);
    // Half the depth squared is a quarter of its square; orthographicSize is already a half
    // height.
    radius = std::sqrt(w * w + h * h + depth * depth * 0.25f);
  } else {
    const float tanV = std::tan(camera.fieldOfView * 0.5f * 3.14159265f / 180.0f);
    const float tanH = tanV * camera.Aspect();
    const float far = std::min(camera.farClipPlane, kDistance);
    const float half = far * 0.5f;
    centre = eye.Position() + forward * half;
    // Distance from the midpoint of the range to a far corner, the farthest point of the view.
    // With a 60 degree field, aspect 1 and far 22: half is 11, both far extents are 12.7, so the
    // radius is about 21.06 and a texel about 0.041 units.
    radius = std::sqrt(half * half + (tanV * far) * (tanV * far) + (tanH * far) * (tanH * far));
  }
  const Vec3 f = lightDirection.Normalized();
  // A light within about 8 degrees of vertical is nearly parallel to y, and the cross product
  // below would shrink towards zero, so z serves as up instead.
  const Vec3 up = std::abs(f.y) > 0.99f ? Vec3{0.0f, 0.0f, 1.0f} : Vec3{0.0f, 1.0f, 0.0f};
  const Vec3 r = Vec3::Cross(up, f).Normalized();
  const Vec3 u = Vec3::Cross(f, r);
  texel_ = 2.0f * radius / static_cast<float>(kSize);
  // Whole texels across the light, so a still scene's shadow edges stay put.
  float cr = Vec3::Dot(centre, r);
  float cu = Vec3::Dot(centre, u);
  cr = std::floor(cr / texel_) * texel_;
  cu = std::floor(cu / texel_) * texel_;
  const float cf = Vec3::Dot(centre, f);
  // Casters up to 40 m towards the light from the covered sphere still shade it.
  const float nearF = cf - radius - 40.0f;
  const float farF = cf + radius;
  Mat4 m = Mat4::Identity();
  const Vec3 rows[3] = {r, u, f};
  const float offsets[3] = {cr, cu, 0.0f};
  for (int i = 0; i < 2; ++i) {
    m(i, 0) = rows[i].x / radius;
    m(i, 1) = rows[i].y / radius;
    m(i, 2) = rows[i].z / radius;
    m(i, 3) = -offsets[i] / radius;
  }
  const float depthScale = 2.0f / (farF - nearF);
  // Maps nearF to -1 and farF to 1. With cf 0 and radius 20, nearF is -60 and farF 20, so the
  // scale is 0.025 and the offset 0.5: -60 gives -1 and 20 gives 1.
  m(2, 0) = f.x * depthScale;
  m(2, 1) = f.y * depthScale;
  m(2, 2) = f.z * depthScale;
  m(2, 3) = -(nearF + farF) / (farF - nearF);
  lightViewProj_ = m;
  // Takes clip space -1..1 to 0..1 by halving and adding 0.5. The projection is orthographic, so w
  // stays 1 and the result needs no perspective divide.
  Mat4 bias = Mat4::Identity();
  for (int i = 0; i < 3; ++i) {
    bias(i, i) = 0.5f;
    bias(i, 3) = 0.5f;
  }
  worldToMap_ = bias * m;

  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, kSize, kSize);
  ClearDepthToFar();
  // glClear obeys the depth mask, so writing must be on before the clear or the last frame's depth
  // would stay.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  // Pushed away from the light by the surface's slope, against a surface shadowing itself.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(2.0f, 4.0f);
  depth_.Use();
  glUniformMatrix4fv(uLightViewProj_, 1, GL_FALSE, lightViewProj_.m.data());
}

void SceneRendererShadow::Draw(const Mat4& model, GLuint vao, GLsizei indexCount) {
  // Only the model matrix changes per mesh. The vertex array must carry its own index buffer of
  // 32-bit indices, since the draw passes a null offset.
  glUniformMatrix4fv(uModel_, 1, GL_FALSE, model.m.data());
  glBindVertexArray(vao);
  glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr);
}

void SceneRendererShadow::End(GLuint framebuffer, int width, int height) {
  // Left on, the offset would also shift the depth of whatever filled polygons are drawn next.
  // Culling stays off and the depth program stays in use.
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindVertexArray(0);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, width, height);
}

}  // namespace engine
