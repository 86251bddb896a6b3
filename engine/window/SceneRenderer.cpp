/*
 * Turns the engine's visible meshes into a list of draw items once a frame, then draws that list
 * into the shadow map and again with lighting into the multisampled target. The sky fills what the
 * meshes leave empty, sprites and billboards blend over it, and overlay cameras come last on a
 * cleared depth buffer. Static meshes draw from cached buffers under their node's matrix, while
 * skinned ones are streamed in world space. Init must succeed before the first Draw, and both need
 * the GL context current. The passes share GL state, so their order matters.
 */
#include "engine/window/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraList.h"
#include "engine/core/Engine.h"
#include "engine/mesh/Affine3.h"
#include "engine/mesh/Mesh.h"
#include "engine/mesh/SkinnedMesh.h"
#include "engine/mesh/StaticMesh.h"
#include "engine/render/DirectionalLight.h"

namespace engine {
namespace {

// The position passes through world space on its way to the clip position because the fragment
// shader needs it there for the shadow lookup and the direction to the eye.
const char* kLitVertex = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform vec4 uTint;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  gl_Position = uViewProj * world;
  vNormal = uNormalMatrix * aNormal;
  vColor = aColor * uTint;
}
)";

// uLightDir is the way the light travels, hence the minus signs. The ambient blend follows the
// normal's height: y of 1 takes the sky term, 0 an even mix and -1 the ground term. The highlight
// is added outside the vertex colour, so it has the light's colour. Points facing away from the
// light skip the shadow lookups, as their direct term is zero anyway.
const char* kLitFragment = R"(in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uEye;
uniform sampler2DShadow uShadowMap;
uniform mat4 uWorldToMap;
uniform float uShadowTexel;
uniform float uShadowOn;
uniform float uNormalOffset;
out vec4 fragColor;

// The share of the main light that reaches this point: four compared lookups of the shadow map
// (each one a bilinear blend of four texels) on a rotated grid, for a penumbra a few texels wide.
float Lit(vec3 n) {
  if (uShadowOn < 0.5) return 1.0;
  vec3 towardsLight = dot(n, -uLightDir) >= 0.0 ? n : -n;
  vec3 p = (uWorldToMap * vec4(vWorld + towardsLight * uNormalOffset, 1.0)).xyz;
  if (p.z >= 1.0) return 1.0;
#ifdef GL_ES
  // No border colour in WebGL2: outside the map nothing is in shadow.
  if (any(lessThan(p.xy, vec2(0.0))) || any(greaterThan(p.xy, vec2(1.0)))) return 1.0;
#endif
  float t = uShadowTexel;
  float lit = texture(uShadowMap, vec3(p.xy + vec2(-0.6, -1.4) * t, p.z));
  lit += texture(uShadowMap, vec3(p.xy + vec2(1.4, -0.6) * t, p.z));
  lit += texture(uShadowMap, vec3(p.xy + vec2(0.6, 1.4) * t, p.z));
  lit += texture(uShadowMap, vec3(p.xy + vec2(-1.4, 0.6) * t, p.z));
  return lit * 0.25;
}

void main() {
  float len = length(vNormal);
  vec3 n = len > 0.0 ? vNormal / len : vec3(0.0, 1.0, 0.0);
  float diffuse = max(dot(n, -uLightDir), 0.0);
  float lit = diffuse > 0.0 ? Lit(n) : 1.0;
  vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
  vec3 toEye = normalize(uEye - vWorld);
  vec3 halfway = normalize(toEye - uLightDir);
  float highlight = diffuse > 0.0 ? 0.12 * pow(max(dot(n, halfway), 0.0), 24.0) : 0.0;
  vec3 direct = uLightColor * (diffuse * vColor.rgb + highlight) * lit;
  fragColor = vec4(vColor.rgb * ambient + direct, vColor.a);
}
)";

// One triangle over the whole screen on the far plane, drawn after the meshes so that only the
// pixels they leave empty run the sky's fragment. Its view ray is linear across the screen.
const char* kSkyVertex = R"(uniform mat3 uViewToWorld;
uniform vec2 uHalfExtents;
out vec3 vRay;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vRay = uViewToWorld * vec3(p * uHalfExtents, 1.0);
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The square root makes the colour leave the horizon quickly: a ray with y of 0.25 is already
// halfway to the zenith colour. Rays below the horizon clamp to the horizon colour.
const char* kSkyFragment = R"(in vec3 vRay;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uSunDir;
uniform vec3 uSunGlow;
out vec4 fragColor;
void main() {
  vec3 dir = normalize(vRay);
  float up = clamp(dir.y, 0.0, 1.0);
  vec3 sky = mix(uHorizon, uZenith, sqrt(up));
  sky += uSunGlow * pow(max(dot(dir, -uSunDir), 0.0), 48.0);
  fragColor = vec4(sky, 1.0);
}
)";

// The upper 3x3 of the inverse transpose, column-major, for normals under non-uniform scale.
void NormalMatrix(const Mat4& model, float out[9]) {
  // A scale of 2 along x becomes 0.5 here, which keeps normals perpendicular to the stretched
  // surface. Their length changes too, so the fragment shader normalizes them.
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
  // The affine matrix has three rows; the fourth stays 0, 0, 0, 1 from the identity.
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 4; ++c) m(r, c) = a.m[r][c];
  }
  return m;
}

// A mesh's own vertex colours stand for the colour (a humanoid body carries its colour in both);
// the renderer's alpha still applies.
Color Tint(Color rendererColor, bool meshHasNoColors) {
  // White leaves the vertex colours as they are when the shader multiplies them by the tint.
  return meshHasNoColors ? rendererColor : Color{1.0f, 1.0f, 1.0f, rendererColor.a};
}

// The Rec. 709 weights for linear light; they add up to 1, so white gives 1.
float Luminance(Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// `c` with the luminance of `like` (a hue without its brightness).
Color WithLuminanceOf(Color c, Color like) {
  const float l = Luminance(c);
  // A nearly black colour has no usable hue, and dividing by its luminance would blow up.
  if (l <= 1e-4f) return like;
  // A luminance of 0.5 matched to one of 0.25 halves each channel.
  const float k = Luminance(like) / l;
  return {c.r * k, c.g * k, c.b * k, 1.0f};
}

// Gives a at t = 0 and b at t = 1; the alpha is 1 whatever the inputs carry.
Color Mix(Color a, Color b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.0f}; }

}  // namespace

// Needs the GL context still current. The index buffers attached to the stream vertex arrays
// belong to the mesh cache and are not deleted here.
SceneRenderer::~SceneRenderer() {
  for (Stream& s : streams_) {
    if (s.vbo) glDeleteBuffers(1, &s.vbo);
    if (s.vao) glDeleteVertexArrays(1, &s.vao);
  }
  if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
}

bool SceneRenderer::Init(std::string& error) {
  if (!lit_.Build(kLitVertex, kLitFragment, error)) return false;
  uViewProj_ = lit_.Uniform("uViewProj");
  uModel_ = lit_.Uniform("uModel");
  uNormal_ = lit_.Uniform("uNormalMatrix");
  uTint_ = lit_.Uniform("uTint");
  uLightDir_ = lit_.Uniform("uLightDir");
  uLightColor_ = lit_.Uniform("uLightColor");
  uSkyAmbient_ = lit_.Uniform("uSkyAmbient");
  uGroundAmbient_ = lit_.Uniform("uGroundAmbient");
  uEye_ = lit_.Uniform("uEye");
  uShadowMap_ = lit_.Uniform("uShadowMap");
  uWorldToMap_ = lit_.Uniform("uWorldToMap");
  uShadowTexel_ = lit_.Uniform("uShadowTexel");
  uShadowOn_ = lit_.Uniform("uShadowOn");
  uNormalOffset_ = lit_.Uniform("uNormalOffset");
  if (!sky_.Build(kSkyVertex, kSkyFragment, error)) return false;
  uSkyViewToWorld_ = sky_.Uniform("uViewToWorld");
  uSkyHalfExtents_ = sky_.Uniform("uHalfExtents");
  uZenith_ = sky_.Uniform("uZenith");
  uHorizon_ = sky_.Uniform("uHorizon");
  uSunDir_ = sky_.Uniform("uSunDir");
  uSunGlow_ = sky_.Uniform("uSunGlow");
  // A core profile context refuses to draw without a bound vertex array, even though the sky
  // triangle reads no attributes.
  glGenVertexArrays(1, &emptyVao_);
  // Stops at the first part that fails, so the error is the one from that part.
  return shadow_.Init(error) && sprites_.Init(error) && billboards_.Init(error);
}

void SceneRenderer::AddStatic(StaticMesh& drawn) {
  const GpuMesh* gpu = meshes_.Get(drawn.SharedMesh(), true, frame_);
  if (!gpu) return;
  Item& item = items_.emplace_back();
  item.model = NodeMatrix(drawn.Node());
  NormalMatrix(item.model, item.normal);
  item.vao = gpu->vao;
  item.indexCount = gpu->indexCount;
  item.tint = Tint(drawn.color, drawn.GetMesh()->Colors().empty());
  // The shadow map stores depth alone and cannot hold a partial shadow, so a mesh with alpha below
  // 0.99 casts none rather than a full one.
  item.castsShadow = item.tint.a >= 0.99f;
}

void SceneRenderer::AddSkinned(SkinnedMesh& renderer) {
  const std::shared_ptr<Mesh>& mesh = renderer.SharedMesh();
  if (!mesh) return;
  const std::vector<Vec3>& positions = renderer.SkinnedVertices();
  // Not skinned yet (its first frame has not reached the animation phase).
  if (static_cast<int>(positions.size()) != mesh->VertexCount()) return;
  const GpuMesh* gpu = meshes_.Get(mesh, false, frame_);
  if (!gpu) return;
  // Streams are kept between frames and handed out in order, so the pool grows to the largest
  // number of skinned meshes drawn in one frame. Stream has no destructor, so the vector can move
  // its entries without deleting their GL names.
  if (streamsUsed_ == streams_.size()) {
    Stream& s = streams_.emplace_back();
    glGenVertexArrays(1, &s.vao);
    glGenBuffers(1, &s.vbo);
    glBindVertexArray(s.vao);
    glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
    MeshCache::SetVertexLayout();
  }
  const Stream& stream = streams_[streamsUsed_++];
  MeshCache::Interleave(*mesh, &positions, &renderer.SkinnedNormals(), scratch_);
  glBindVertexArray(stream.vao);
  glBindBuffer(GL_ARRAY_BUFFER, stream.vbo);
  // Orphaning the buffer lets the driver keep drawing from last frame's copy.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)), scratch_.data(),
               GL_STREAM_DRAW);
  // The index buffer binding is part of the vertex array's state. It is set again each frame
  // because this stream may have served a different mesh in the last one.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu->ibo);
  glBindVertexArray(0);
  Item& item = items_.emplace_back();
  // Skinned vertices are already in world space; the node's matrix would move them twice.
  item.model = Mat4::Identity();
  static const float kIdentity3[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::copy(kIdentity3, kIdentity3 + 9, item.normal);
  item.vao = stream.vao;
  item.indexCount = gpu->indexCount;
  item.tint = Tint(renderer.color, mesh->Colors().empty());
  item.castsShadow = item.tint.a >= 0.99f;
}

void SceneRenderer::Collect(Engine& engine) {
  items_.clear();
  // Hands the streams out from the first again; their GL objects stay for reuse.
  streamsUsed_ = 0;
  statics_.clear();
  engine.FindComponents(statics_);
  for (StaticMesh* r : statics_) {
    if (r->visible && r->IsActiveAndEnabled()) AddStatic(*r);
  }
  skinned_.clear();
  engine.FindComponents(skinned_);
  for (SkinnedMesh* r : skinned_) {
    if (r->visible && r->IsActiveAndEnabled()) AddSkinned(*r);
  }
}

void SceneRenderer::DrawSky(const Camera& camera, Color background, Vec3 sunDirection, Color sun) {
  // The background colour is the sky overhead; towards the horizon it pales into a haze of the
  // light's colour (of the background's brightness, so a dim sun gives a dim haze).
  const Color haze = sun.r + sun.g + sun.b > 0.0f ? WithLuminanceOf(sun, background) : background;
  // With a background channel of 0.2 and a haze of 0.4, the haze pales to 0.7 and the horizon goes
  // 0.3 of the way there, to 0.35.
  const Color horizon = Mix(background, Mix(haze, Color::White(), 0.5f), 0.3f);
  const Mat4 rotation = Mat4::Rotation(camera.Node().Rotation());
  float viewToWorld[9];
  for (int c = 0; c < 3; ++c) {
    for (int r = 0; r < 3; ++r) viewToWorld[c * 3 + r] = rotation(r, c);
  }
  // Half the height of the view at distance 1: a field of view of 60 degrees gives tan 30, about
  // 0.577. The width follows from the aspect ratio, and the vertex shader scales the screen
  // corners by both.
  const float tanV = std::tan(camera.fieldOfView * 0.5f * 3.14159265f / 180.0f);
  sky_.Use();
  glUniformMatrix3fv(uSkyViewToWorld_, 1, GL_FALSE, viewToWorld);
  glUniform2f(uSkyHalfExtents_, tanV * camera.Aspect(), tanV);
  glUniform3f(uZenith_, background.r, background.g, background.b);
  glUniform3f(uHorizon_, horizon.r, horizon.g, horizon.b);
  glUniform3f(uSunDir_, sunDirection.x, sunDirection.y, sunDirection.z);
  glUniform3f(uSunGlow_, sun.r * 0.35f, sun.g * 0.35f, sun.b * 0.35f);
  glEnable(GL_DEPTH_TEST);
  // The triangle lies at the far depth, equal to what the clear left, so a strict less-than test
  // would reject it everywhere.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  // Depth writes and blending go back on for the sprites and billboards that follow.
  glDepthMask(GL_TRUE);
  glEnable(GL_BLEND);
  ++drawCalls_;
}

void SceneRenderer::DrawOverlays(Engine& engine) {
  overlays_.clear();
  if (const CameraList* list = engine.Service<CameraList>()) {
    for (Camera* c : list->Cameras()) {
      if (c->overlay && c->IsActiveAndEnabled()) overlays_.push_back(c);
    }
  }
  // Cameras of equal depth keep their order in the camera list, so their overlays do not swap from
  // frame to frame.
  std::stable_sort(overlays_.begin(), overlays_.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  for (Camera* overlay : overlays_) {
    // Over the picture so far: nothing of the scene hides an on-screen control.
    glClear(GL_DEPTH_BUFFER_BIT);
    const Mat4 viewProj = overlay->ProjectionMatrix() * overlay->ViewMatrix();
    drawCalls_ += sprites_.Draw(engine, *overlay, viewProj, textures_);
  }
}

void SceneRenderer::Draw(Engine& engine, int width, int height) {
  // Raised before anything is collected, as the mesh cache is given this number with each mesh it
  // is asked for.
  ++frame_;
  textures_.BeginFrame();
  drawCalls_ = 0;
  triangles_ = 0;
  Camera* camera = Camera::Main(engine);

  // Without a light of its own the scene shows the ambient term alone.
  Vec3 direction{0.0f, -1.0f, 0.0f};
  Color light{0.0f, 0.0f, 0.0f, 1.0f};
  const DirectionalLight* sun = DirectionalLight::Main(engine);
  if (sun) {
    direction = sun->Direction().Normalized();
    light = sun->color * sun->intensity;
  }
  // Without a camera the items of an earlier frame stay in the list, but Draw returns before it
  // reads them.
  if (camera) Collect(engine);
  // A black light adds nothing that a shadow could take away, so the pass is skipped for it.
  const bool shadows = camera && sun && lighting_.shadows && (light.r + light.g + light.b) > 0.0f;
  if (shadows) {
    // The shadow map has to be finished before the target is begun, since the lit pass samples it.
    shadow_.Begin(*camera, direction);
    for (const Item& item : items_) {
      if (!item.castsShadow) continue;
      shadow_.Draw(item.model, item.vao, item.indexCount);
      ++drawCalls_;
    }
    shadow_.End(0, width, height);
  }

  target_.Begin(width, height, lighting_.samples);
  glViewport(0, 0, width, height);
  const Color bg = camera ? camera->backgroundColor : Color{0.12f, 0.12f, 0.14f, 1.0f};
  glClearColor(bg.r, bg.g, bg.b, 1.0f);
  ClearDepthToFar();
  // glClear obeys the write masks: with depth writes or stencil bits masked off, old values would
  // survive the clear.
  glDepthMask(GL_TRUE);
  glStencilMask(0xFF);
  glClearStencil(0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  if (!camera) {
    // Begin is paired with End on this path too, so the cleared background still gets shown.
    target_.End();
    return;
  }

  const Mat4 viewProj = camera->ProjectionMatrix() * camera->ViewMatrix();
  // Set again on each frame because Draw ends with the depth test off and other passes change this
  // state.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

  lit_.Use();
  glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, viewProj.m.data());
  glUniform3f(uLightDir_, direction.x, direction.y, direction.z);
  glUniform3f(uLightColor_, light.r, light.g, light.b);
  // Light from everywhere: from above in the sky's hue, from below darker, off the ground.
  const Color ambient = lighting_.ambient;
  // A background of 0.2, 0.4, 0.8 scales the ambient by 0.925, 1.0 and 1.15, tinting it blue
  // without changing its strength much. The floor avoids dividing by zero for a black background,
  // which gives 0.85 in each channel.
  const float top = std::max({bg.r, bg.g, bg.b, 1e-4f});
  const Color skyAmbient{ambient.r * (0.85f + 0.3f * bg.r / top), ambient.g * (0.85f + 0.3f * bg.g / top),
                         ambient.b * (0.85f + 0.3f * bg.b / top), 1.0f};
  const Color groundAmbient = ambient * 0.65f;
  glUniform3f(uSkyAmbient_, skyAmbient.r, skyAmbient.g, skyAmbient.b);
  glUniform3f(uGroundAmbient_, groundAmbient.r, groundAmbient.g, groundAmbient.b);
  const Vec3 eye = camera->Node().Position();
  glUniform3f(uEye_, eye.x, eye.y, eye.z);
  glActiveTexture(GL_TEXTURE0);
  // Bound even when no shadow pass ran; uShadowOn then makes the shader return before it reads the
  // map.
  glBindTexture(GL_TEXTURE_2D, shadow_.Texture());
  glUniform1i(uShadowMap_, 0);
  glUniformMatrix4fv(uWorldToMap_, 1, GL_FALSE, shadow_.WorldToMap().m.data());
  // One texel in the map's own 0 to 1 coordinates, the step for the four lookups.
  glUniform1f(uShadowTexel_, 1.0f / static_cast<float>(SceneRendererShadow::kSize));
  glUniform1f(uShadowOn_, shadows ? 1.0f : 0.0f);
  // In world units, unlike the texel above, because the shader adds it to the world position.
  // Moving the lookup one and a half texels along the normal keeps a lit surface from shadowing
  // itself.
  glUniform1f(uNormalOffset_, shadow_.TexelSize() * 1.5f);

  for (const Item& item : items_) {
    glUniformMatrix4fv(uModel_, 1, GL_FALSE, item.model.m.data());
    glUniformMatrix3fv(uNormal_, 1, GL_FALSE, item.normal);
    glUniform4f(uTint_, item.tint.r, item.tint.g, item.tint.b, item.tint.a);
    glBindVertexArray(item.vao);
    glDrawElements(GL_TRIANGLES, item.indexCount, GL_UNSIGNED_INT, nullptr);
    ++drawCalls_;
    // Counts the lit pass alone, so 36 indices add 12 triangles, while the draw calls include the
    // shadow pass as well.
    triangles_ += item.indexCount / 3;
  }
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
  // An orthographic view has no horizon: its background stays the flat colour.
  if (!camera->orthographic) DrawSky(*camera, bg, direction, light);

  // Drawn after the sky so that translucent edges blend with it and not with the clear colour.
  drawCalls_ += sprites_.Draw(engine, *camera, viewProj, textures_);
  drawCalls_ += billboards_.Draw(engine, *camera, viewProj);
  DrawOverlays(engine);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  // Ends the target after the overlays, so they are part of the picture it resolves.
  target_.End();
  // Runs on frames 120, 240 and so on; a frame without a camera returns before it gets here.
  if (frame_ % 120 == 0) {
    meshes_.Sweep(frame_);
    textures_.Sweep();
  }
}

}  // namespace engine
