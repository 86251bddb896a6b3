#pragma once
// Draws the scene's SpriteDrawers over the solid meshes: each sprite as a textured quad in its
// node's x-y plane, blended with its alpha, tested against the meshes' depth without writing it,
// in sorting order (then farther first). The scene's SpriteMasks are drawn first into the stencil
// buffer only; drawers that ask for a mask interaction are then kept inside or outside them.
// Vertices are built on the CPU into one reused buffer and drawn in runs of one texture.
// Sprites under an overlay camera's node are drawn by that camera only; other cameras skip them.

#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vec3.h"
#include "engine/window/ColouredVertexStream.h"
#include "engine/window/GlProgram.h"
#include "engine/window/GlTarget.h"

namespace engine {

class Camera;
class Engine;
class SceneNode;
class Sprite;
class SpriteDrawer;
class SpriteMask;
class TextureCache;
struct Mat4;

class SpriteRenderer {
 public:
  SpriteRenderer() = default;
  SpriteRenderer(const SpriteRenderer&) = delete;
  SpriteRenderer& operator=(const SpriteRenderer&) = delete;

  bool Init(std::string& error);
  // Returns the draw calls made.
  int Draw(Engine& engine, const Camera& camera, const Mat4& viewProj, TextureCache& textures);

 private:
  struct Queued {
    int order;
    float depth;
    int index;
    SpriteDrawer* drawer;
  };
  // Six vertices of the sprite's quad at the node; false when there is nothing to show.
  bool Quad(const Sprite& sprite, const SceneNode& node, bool flipX, bool flipY, Color color);
  int DrawMasks(TextureCache& textures);
  // Whether `camera` is the one that draws this drawer (an overlay camera above it, else any other).
  bool DrawnBy(const SpriteDrawer& drawer, const Camera& camera) const;

  GlProgram program_;
  GLint uViewProj_ = -1, uTexture_ = -1, uAlphaCutoff_ = -1;
  ColouredVertexStream stream_;
  std::vector<float> vertices_;
  std::vector<SpriteDrawer*> drawers_;
  std::vector<SpriteMask*> masks_;
  std::vector<Queued> queue_;
  std::vector<GLuint> runTextures_;  // per queued quad
  std::vector<const Camera*> overlays_;  // this frame's active overlay cameras
};

}  // namespace engine
