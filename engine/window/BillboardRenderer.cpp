/*
 * Draws the particles and trails of the scene as camera-facing, coloured triangles in a single
 * draw call. Draw collects them all into one vertex list on the CPU, uploads it and draws it with
 * one shader, which tells the two apart by their texture coordinates. Init has to succeed first,
 * with a GL context current. Nothing here sets blending or sorts by distance: triangles go out in
 * the order the components are found, particles before trails.
 */
#include "engine/window/BillboardRenderer.h"

#include "engine/camera/Camera.h"
#include "engine/camera/Mat4.h"
#include "engine/core/Engine.h"
#include "engine/effects/ParticleEffect.h"
#include "engine/effects/Trail.h"

namespace engine {
namespace {

constexpr int kFloatsPerVertex = ColouredVertexStream::kFloatsPerVertex;

// A negative u marks a trail, drawn in its plain colour. A particle is cut to a disc: `d` is 0 in
// the middle, 1 at the edge and about 1.41 in the corners, which are discarded. Alpha is full up
// to 0.55 and falls smoothly to 0 at 1.
const char* kFragment = R"(in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
  float alpha = vColor.a;
  if (vUv.x >= 0.0) {
    float d = length(vUv - vec2(0.5)) * 2.0;
    if (d > 1.0) discard;
    alpha *= 1.0 - smoothstep(0.55, 1.0, d);
  }
  fragColor = vec4(vColor.rgb, alpha);
}
)";

}  // namespace

bool BillboardRenderer::Init(std::string& error) {
  if (!program_.Build(ColouredVertexStream::kVertexShader, kFragment, error)) return false;
  uViewProj_ = program_.Uniform("uViewProj");
  stream_.Create();
  return true;
}

// The order of these values is the vertex layout and has to match what the stream's shader reads.
void BillboardRenderer::Vertex(Vec3 p, float u, float v, Color c) {
  const float values[kFloatsPerVertex] = {p.x, p.y, p.z, u, v, c.r, c.g, c.b, c.a};
  vertices_.insert(vertices_.end(), values, values + kFloatsPerVertex);
}

void BillboardRenderer::Particles(const ParticleEffect& effect, Vec3 right, Vec3 up) {
  const auto positions = effect.Positions();
  for (int i = 0; i < static_cast<int>(positions.size()); ++i) {
    const Vec3 c = positions[static_cast<size_t>(i)];
    // Half the size, as the corners lie on both sides of the centre: size 2 at the origin, with
    // right along x and up along y, gives corners from (-1, -1, 0) to (1, 1, 0).
    const float h = effect.SizeOf(i) * 0.5f;
    const Vec3 r = right * h;
    const Vec3 u = up * h;
    const Color col = effect.ColorOf(i);
    const Vec3 a = c - r - u, b = c + r - u, d = c + r + u, e = c - r + u;
    Vertex(a, 0, 0, col);
    Vertex(b, 1, 0, col);
    Vertex(d, 1, 1, col);
    Vertex(a, 0, 0, col);
    Vertex(d, 1, 1, col);
    Vertex(e, 0, 1, col);
  }
}

void BillboardRenderer::DrawTrail(const Trail& trail, Vec3 eye) {
  const int n = trail.PointCount();
  const float h = trail.width * 0.5f;
  for (int i = 0; i + 1 < n; ++i) {
    const Vec3 p0 = trail.Point(i);
    const Vec3 p1 = trail.Point(i + 1);
    // Square to both the segment and the line to the eye, so the ribbon turns its flat side to the
    // camera. A segment along x seen from z = 5 with width 0.2 gets its edges at y = 0.1 and -0.1.
    const Vec3 side = Vec3::Cross(p1 - p0, eye - p0).Normalized() * h;
    const Color c0 = trail.ColorAt(i);
    const Color c1 = trail.ColorAt(i + 1);
    // All corners have u = -1, so it stays negative across the whole triangle and the shader skips
    // the disc.
    Vertex(p0 - side, -1, -1, c0);
    Vertex(p0 + side, -1, -1, c0);
    Vertex(p1 + side, -1, -1, c1);
    Vertex(p0 - side, -1, -1, c0);
    Vertex(p1 + side, -1, -1, c1);
    Vertex(p1 - side, -1, -1, c1);
  }
}

// Returns the number of draw calls made: 0 when there is nothing to draw, and then no GL state is
// touched.
int BillboardRenderer::Draw(Engine& engine, const Camera& camera, const Mat4& viewProj) {
  vertices_.clear();
  const SceneNode& eye = camera.Node();
  const Vec3 right = eye.Right();
  const Vec3 up = eye.Up();
  effects_.clear();
  engine.FindComponents(effects_);
  for (const ParticleEffect* e : effects_) {
    if (e->IsActiveAndEnabled() && e->ParticleCount() > 0) Particles(*e, right, up);
  }
  trails_.clear();
  engine.FindComponents(trails_);
  for (const Trail* t : trails_) {
    if (t->IsActiveAndEnabled() && t->PointCount() > 1) DrawTrail(*t, eye.Position());
  }
  if (vertices_.empty()) return 0;
  // Translucent triangles must not write depth, or a nearer one drawn first would hide those
  // behind it. It is switched on again below for whatever is drawn next.
  glDepthMask(GL_FALSE);
  program_.Use();
  glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, viewProj.m.data());
  stream_.Bind();
  // Fills the array buffer that is bound at this moment, so it has to follow Bind.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(),
               GL_STREAM_DRAW);
  // Six vertices a quad: 10 particles and a trail of 3 points make 72.
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size() / kFloatsPerVertex));
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  return 1;
}

}  // namespace engine
