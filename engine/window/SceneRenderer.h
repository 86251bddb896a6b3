#pragma once
// Draws the scene as the main camera sees it, after the engine's frame: every visible StaticMesh
// with its node's world transform, every SkinnedMesh's skinned (world-space) vertices (so
// ragdoll parts and animated bones carry the skin), lit by the scene's main DirectionalLight and
// an ambient term, in the mesh's vertex colours where it has them, else in the renderer's colour
// (with the renderer's alpha either way); then sprites, particles and trails.
//
// The engine's frame is left-handed (x right, y up, z forward). The camera's view matrix keeps that
// frame and its projection puts +z forward into OpenGL's clip space with w = depth, which flips the
// handedness once, there; the renderer adds no flip of its own. Triangles are drawn from both sides.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vec3.h"
#include "engine/window/BillboardRenderer.h"
#include "engine/window/GlProgram.h"
#include "engine/window/MeshCache.h"
#include "engine/window/SpriteRenderer.h"
#include "engine/window/TextureCache.h"

namespace engine {

class Engine;
class StaticMesh;
class SkinnedMesh;

// What the window adds to the scene's own light: light from everywhere, so that faces turned
// away from the main light (or a scene without one) are not black.
struct SceneLighting {
  Color ambient{0.38f, 0.38f, 0.42f, 1.0f};
};

class SceneRenderer {
 public:
  SceneRenderer() = default;
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Needs a current GL 3.3 context. False with a message when the shaders do not build.
  bool Init(std::string& error);
  // Clears to the camera's background (dark grey without a camera) and draws into the current
  // framebuffer's viewport of width x height pixels.
  void Draw(Engine& engine, int width, int height);

  void SetLighting(const SceneLighting& lighting) { lighting_ = lighting; }
  // The GL copies of the textures drawn; the UI draws from the same ones.
  TextureCache& Textures() { return textures_; }
  int LastDrawCalls() const { return drawCalls_; }
  int LastTriangles() const { return triangles_; }

 private:
  void SetColor(Color rendererColor, bool meshHasNoColors);
  void DrawStatic(StaticMesh& drawn);
  void DrawSkinned(SkinnedMesh& renderer);

  GlProgram lit_;
  GLint uViewProj_ = -1, uModel_ = -1, uNormal_ = -1, uTint_ = -1;
  GLint uLightDir_ = -1, uLightColor_ = -1, uAmbient_ = -1;
  GLuint streamVao_ = 0;
  GLuint streamVbo_ = 0;
  MeshCache meshes_;
  TextureCache textures_;
  SpriteRenderer sprites_;
  BillboardRenderer billboards_;
  SceneLighting lighting_;
  std::vector<StaticMesh*> statics_;
  std::vector<SkinnedMesh*> skinned_;
  std::vector<float> scratch_;
  uint64_t frame_ = 0;
  int drawCalls_ = 0;
  int triangles_ = 0;
};

}  // namespace engine
