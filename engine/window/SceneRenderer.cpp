#include "engine/window/SceneRenderer.h"

#include "engine/camera/Camera.h"
#include "engine/camera/Mat4.h"
#include "engine/core/Engine.h"
#include "engine/mesh/Affine3.h"
#include "engine/mesh/Mesh.h"
#include "engine/mesh/StaticMesh.h"
#include "engine/mesh/SkinnedMesh.h"
#include "engine/render/DirectionalLight.h"

namespace engine {
namespace {

const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform vec4 uTint;
out vec3 vNormal;
out vec4 vColor;
void main() {
  gl_Position = uViewProj * (uModel * vec4(aPosition, 1.0));
  vNormal = uNormalMatrix * aNormal;
  vColor = aColor * uTint;
}
)";

const char* kLitFragment = R"(#version 330 core
in vec3 vNormal;
in vec4 vColor;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 fragColor;
void main() {
  float len = length(vNormal);
  vec3 n = len > 0.0 ? vNormal / len : vec3(0.0, 1.0, 0.0);
  float diffuse = max(dot(n, -uLightDir), 0.0);
  fragColor = vec4(vColor.rgb * (uAmbient + uLightColor * diffuse), vColor.a);
}
)";

// The upper 3x3 of the inverse transpose, column-major, for normals under non-uniform scale.
void NormalMatrix(const Mat4& model, float out[9]) {
  const Mat4 it = model.Inverse().Transposed();
  for (int c = 0; c < 3; ++c) {
    for (int r = 0; r < 3; ++r) out[c * 3 + r] = it(r, c);
  }
}

// The node's world transform as composed for skinning (exact also under rotated non-uniform
// scale, which one TRS of the world position, rotation and lossy scale is not).
Mat4 NodeMatrix(const SceneNode& node) {
  const Affine3 a = WorldMatrix(node);
  Mat4 m = Mat4::Identity();
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 4; ++c) m(r, c) = a.m[r][c];
  }
  return m;
}

}  // namespace

SceneRenderer::~SceneRenderer() {
  if (streamVbo_) glDeleteBuffers(1, &streamVbo_);
  if (streamVao_) glDeleteVertexArrays(1, &streamVao_);
}

bool SceneRenderer::Init(std::string& error) {
  if (!lit_.Build(kLitVertex, kLitFragment, error)) return false;
  uViewProj_ = lit_.Uniform("uViewProj");
  uModel_ = lit_.Uniform("uModel");
  uNormal_ = lit_.Uniform("uNormalMatrix");
  uTint_ = lit_.Uniform("uTint");
  uLightDir_ = lit_.Uniform("uLightDir");
  uLightColor_ = lit_.Uniform("uLightColor");
  uAmbient_ = lit_.Uniform("uAmbient");
  glGenVertexArrays(1, &streamVao_);
  glGenBuffers(1, &streamVbo_);
  glBindVertexArray(streamVao_);
  glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
  MeshCache::SetVertexLayout();
  glBindVertexArray(0);
  return sprites_.Init(error) && billboards_.Init(error);
}

void SceneRenderer::Draw(Engine& engine, int width, int height) {
  ++frame_;
  textures_.BeginFrame();
  drawCalls_ = 0;
  triangles_ = 0;
  glViewport(0, 0, width, height);
  Camera* camera = Camera::Main(engine);
  const Color bg = camera ? camera->backgroundColor : Color{0.12f, 0.12f, 0.14f, 1.0f};
  glClearColor(bg.r, bg.g, bg.b, 1.0f);
  glClearDepth(1.0);
  glStencilMask(0xFF);
  glClearStencil(0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  if (!camera) return;

  const Mat4 viewProj = camera->ProjectionMatrix() * camera->ViewMatrix();
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

  lit_.Use();
  glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, viewProj.m.data());
  // Without a light of its own the scene shows the ambient term alone.
  Vec3 direction{0.0f, -1.0f, 0.0f};
  Color light{0.0f, 0.0f, 0.0f, 1.0f};
  if (const DirectionalLight* sun = DirectionalLight::Main(engine)) {
    direction = sun->Direction().Normalized();
    light = sun->color * sun->intensity;
  }
  glUniform3f(uLightDir_, direction.x, direction.y, direction.z);
  glUniform3f(uLightColor_, light.r, light.g, light.b);
  glUniform3f(uAmbient_, lighting_.ambient.r, lighting_.ambient.g, lighting_.ambient.b);

  statics_.clear();
  engine.FindComponents(statics_);
  for (StaticMesh* r : statics_) {
    if (r->visible && r->IsActiveAndEnabled()) DrawStatic(*r);
  }
  skinned_.clear();
  engine.FindComponents(skinned_);
  for (SkinnedMesh* r : skinned_) {
    if (r->visible && r->IsActiveAndEnabled()) DrawSkinned(*r);
  }
  glBindVertexArray(0);

  drawCalls_ += sprites_.Draw(engine, *camera, viewProj, textures_);
  drawCalls_ += billboards_.Draw(engine, *camera, viewProj);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  if (frame_ % 120 == 0) {
    meshes_.Sweep(frame_);
    textures_.Sweep();
  }
}

void SceneRenderer::SetColor(Color rendererColor, bool meshHasNoColors) {
  // A mesh's own vertex colours stand for the colour (a humanoid body carries its colour in both);
  // the renderer's alpha still applies.
  const Color c = meshHasNoColors ? rendererColor : Color{1.0f, 1.0f, 1.0f, rendererColor.a};
  glUniform4f(uTint_, c.r, c.g, c.b, c.a);
}

void SceneRenderer::DrawStatic(StaticMesh& drawn) {
  const GpuMesh* gpu = meshes_.Get(drawn.SharedMesh(), true, frame_);
  if (!gpu) return;
  const SceneNode& node = drawn.Node();
  const Mat4 model = NodeMatrix(node);
  float normal[9];
  NormalMatrix(model, normal);
  glUniformMatrix4fv(uModel_, 1, GL_FALSE, model.m.data());
  glUniformMatrix3fv(uNormal_, 1, GL_FALSE, normal);
  SetColor(drawn.color, drawn.GetMesh()->Colors().empty());
  glBindVertexArray(gpu->vao);
  glDrawElements(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr);
  ++drawCalls_;
  triangles_ += gpu->indexCount / 3;
}

void SceneRenderer::DrawSkinned(SkinnedMesh& renderer) {
  const std::shared_ptr<Mesh>& mesh = renderer.SharedMesh();
  if (!mesh) return;
  const std::vector<Vec3>& positions = renderer.SkinnedVertices();
  // Not skinned yet (its first frame has not reached the animation phase).
  if (static_cast<int>(positions.size()) != mesh->VertexCount()) return;
  const GpuMesh* gpu = meshes_.Get(mesh, false, frame_);
  if (!gpu) return;
  MeshCache::Interleave(*mesh, &positions, &renderer.SkinnedNormals(), scratch_);
  static const Mat4 kIdentity = Mat4::Identity();
  static const float kIdentity3[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  glUniformMatrix4fv(uModel_, 1, GL_FALSE, kIdentity.m.data());
  glUniformMatrix3fv(uNormal_, 1, GL_FALSE, kIdentity3);
  SetColor(renderer.color, mesh->Colors().empty());
  glBindVertexArray(streamVao_);
  glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
  // Orphaning the buffer lets the driver keep drawing from last frame's copy.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)), scratch_.data(),
               GL_STREAM_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu->ibo);
  glDrawElements(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr);
  ++drawCalls_;
  triangles_ += gpu->indexCount / 3;
}

}  // namespace engine
