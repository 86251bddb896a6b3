#pragma once
// Draws the scene as the main camera sees it, after the engine's frame: every visible StaticMesh
// with its node's world transform, every SkinnedMesh's skinned (world-space) vertices (so
// ragdoll parts and animated bones carry the skin), in the mesh's vertex colours where it has them,
// else in the renderer's colour (with the renderer's alpha either way); then sprites, particles and
// trails; then, over all of it, each overlay camera's own sprites in increasing camera depth.
//
// Light: the scene's main DirectionalLight, per pixel (with a faint highlight, so round solids read
// as round), kept off what its shadow map says lies in shadow; and light from everywhere: from the
// sky above, tinted by the camera's background colour (the scene's sky), and darker from the
// ground below. A perspective camera's background is a sky: its colour overhead, paling to a haze
// of the main light's colour at the horizon, brightest towards the sun. The scene is drawn with 4x
// multisampling where the driver offers it and resolved into the window's framebuffer.
//
// The engine's frame is left-handed (x right, y up, z forward). The camera's view matrix keeps that
// frame and its projection puts +z forward into OpenGL's clip space with w = depth, which flips the
// handedness once, there; the renderer adds no flip of its own. Triangles are drawn from both sides.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/camera/Mat4.h"
#include "engine/math/Color.h"
#include "engine/math/Vec3.h"
#include "engine/window/BillboardRenderer.h"
#include "engine/window/GlProgram.h"
#include "engine/window/MeshCache.h"
#include "engine/window/SceneRendererShadow.h"
#include "engine/window/SceneRendererTarget.h"
#include "engine/window/SpriteRenderer.h"
#include "engine/window/TextureCache.h"

namespace engine {

class Camera;
class Engine;
class StaticMesh;
class SkinnedMesh;

// What the window adds to the scene's own light: light from everywhere, so that faces turned
// away from the main light (or a scene without one) are not black.
struct SceneLighting {
  Color ambient{0.38f, 0.38f, 0.42f, 1.0f};
  bool shadows = true;
  int samples = 4;  // multisampling of the scene; 1 draws without
};

class SceneRenderer {
 public:
  SceneRenderer() = default;
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Needs a current GL 3.3 context. False with a message when the shaders do not build.
  bool Init(std::string& error);
  // Clears to the camera's background (dark grey without a camera) and draws into the window's
  // framebuffer, width x height pixels.
  void Draw(Engine& engine, int width, int height);

  void SetLighting(const SceneLighting& lighting) { lighting_ = lighting; }
  // The GL copies of the textures drawn; the UI draws from the same ones.
  TextureCache& Textures() { return textures_; }
  int LastDrawCalls() const { return drawCalls_; }
  int LastTriangles() const { return triangles_; }
  // Samples a pixel of the last frame had (1 without multisampling).
  int LastSamples() const { return target_.Samples(); }

 private:
  // One mesh of the frame, as both the shadow and the lit pass draw it.
  struct Item {
    Mat4 model;
    float normal[9];
    GLuint vao;
    GLsizei indexCount;
    Color tint;
    bool castsShadow;
  };
  // A skinned mesh's vertices of this frame, uploaded once for both passes.
  struct Stream {
    GLuint vao = 0;
    GLuint vbo = 0;
  };

  void Collect(Engine& engine);
  void AddStatic(StaticMesh& drawn);
  void AddSkinned(SkinnedMesh& renderer);
  void DrawSky(const Camera& camera, Color background, Vec3 sunDirection, Color sun);
  void DrawOverlays(Engine& engine);

  GlProgram lit_;
  GLint uViewProj_ = -1, uModel_ = -1, uNormal_ = -1, uTint_ = -1;
  GLint uLightDir_ = -1, uLightColor_ = -1, uSkyAmbient_ = -1, uGroundAmbient_ = -1, uEye_ = -1;
  GLint uShadowMap_ = -1, uWorldToMap_ = -1, uShadowTexel_ = -1, uShadowOn_ = -1, uNormalOffset_ = -1;
  GlProgram sky_;
  GLint uSkyViewToWorld_ = -1, uSkyHalfExtents_ = -1, uZenith_ = -1, uHorizon_ = -1, uSunDir_ = -1, uSunGlow_ = -1;
  GLuint emptyVao_ = 0;
  std::vector<Stream> streams_;
  size_t streamsUsed_ = 0;
  MeshCache meshes_;
  TextureCache textures_;
  SpriteRenderer sprites_;
  BillboardRenderer billboards_;
  SceneRendererShadow shadow_;
  SceneRendererTarget target_;
  SceneLighting lighting_;
  std::vector<StaticMesh*> statics_;
  std::vector<SkinnedMesh*> skinned_;
  std::vector<Item> items_;
  std::vector<float> scratch_;
  std::vector<Camera*> overlays_;  // this frame's active overlay cameras
  uint64_t frame_ = 0;
  int drawCalls_ = 0;
  int triangles_ = 0;
};

}  // namespace engine
