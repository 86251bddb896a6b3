#pragma once
// Particles as round camera-facing quads and trails as camera-facing ribbons, blended over the lit
// scene without writing depth. Vertices are built on the CPU each frame into one reused buffer.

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
class ParticleEffect;
class Trail;
struct Mat4;

class BillboardRenderer {
 public:
  BillboardRenderer() = default;
  BillboardRenderer(const BillboardRenderer&) = delete;
  BillboardRenderer& operator=(const BillboardRenderer&) = delete;

  bool Init(std::string& error);
  // Returns the draw calls made (0 or 1).
  int Draw(Engine& engine, const Camera& camera, const Mat4& viewProj);

 private:
  // uv.x below 0 draws a solid colour (ribbons); otherwise a soft disc.
  void Vertex(Vec3 p, float u, float v, Color c);
  void Particles(const ParticleEffect& effect, Vec3 right, Vec3 up);
  void DrawTrail(const Trail& trail, Vec3 eye);

  GlProgram program_;
  GLint uViewProj_ = -1;
  ColouredVertexStream stream_;
  std::vector<float> vertices_;
  std::vector<ParticleEffect*> effects_;
  std::vector<Trail*> trails_;
};

}  // namespace engine
