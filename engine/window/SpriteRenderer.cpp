/*
 * Turns the scene's visible sprites into one sorted, batched stream of quads per camera. Draw
 * collects and filters the drawers, sorts them, draws the masks if a queued sprite needs them,
 * then builds all quads and issues them in runs. Masks and sprites share vertices_ and the
 * stream's buffer, so the masks must be finished before the sprite quads are built. After
 * filtering, queue_, runTextures_ and each six vertices in vertices_ run in parallel. Init must
 * succeed before the first Draw.
 */
#include "engine/window/SpriteRenderer.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraList.h"
#include "engine/camera/Mat4.h"
#include "engine/core/Engine.h"
#include "engine/mesh/Affine3.h"
#include "engine/render/SpriteDrawer.h"
#include "engine/render/SpriteMask.h"
#include "engine/window/TextureCache.h"

namespace engine {
namespace {

constexpr int kFloatsPerVertex = ColouredVertexStream::kFloatsPerVertex;
// Two triangles without an index buffer, so quad i starts at vertex 6 * i.
constexpr int kVerticesPerQuad = 6;

// Fragments at or below the cutoff are dropped: fully clear ones for sprites, the area outside
// for masks.
const char* kFragment = R"(in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform float uAlphaCutoff;
out vec4 fragColor;
void main() {
  vec4 c = texture(uTexture, vUv) * vColor;
  if (c.a <= uAlphaCutoff) discard;
  fragColor = c;
}
)";

// Half of 1/256, below the smallest non-zero 8-bit alpha (1/255), so a white-tinted texel with
// that alpha is still drawn while a fully clear one is dropped.
constexpr float kClearAlpha = 1.0f / 512.0f;

}  // namespace

bool SpriteRenderer::Init(std::string& error) {
  if (!program_.Build(ColouredVertexStream::kVertexShader, kFragment, error)) return false;
  uViewProj_ = program_.Uniform("uViewProj");
  uTexture_ = program_.Uniform("uTexture");
  uAlphaCutoff_ = program_.Uniform("uAlphaCutoff");
  stream_.Create();
  return true;
}

// Appends to vertices_ without clearing it. Every rejection comes before the first append, so a
// false result leaves no partial quad behind.
bool SpriteRenderer::Quad(const Sprite& sprite, const SceneNode& node, bool flipX, bool flipY, Color color) {
  // Written as a negated comparison so that NaN is rejected along with zero and negative values.
  if (!(sprite.pixelsPerUnit > 0.0f)) return false;
  const Vec2 size = sprite.PixelSize();
  if (size.x <= 0.0f || size.y <= 0.0f) return false;
  const float unit = 1.0f / sprite.pixelsPerUnit;
  const Vec2 pivot = sprite.PivotPixels();
  // Flipping mirrors the corners about the pivot; each corner keeps its texture coordinates.
  const float sx = flipX ? -unit : unit;
  const float sy = flipY ? -unit : unit;
  // Corners in node units relative to the pivot. A sprite 100 pixels wide with its pivot at 20 and
  // 100 pixels per unit spans -0.2 to 0.8; flipped it spans 0.2 to -0.8.
  const float x0 = -pivot.x * sx, x1 = (size.x - pivot.x) * sx;
  const float y0 = -pivot.y * sy, y1 = (size.y - pivot.y) * sy;
  const Vec2 uv0 = sprite.UvMin(), uv1 = sprite.UvMax();
  const Affine3 world = WorldMatrix(node);
  const Vec3 a = world.MultiplyPoint({x0, y0, 0.0f});
  const Vec3 b = world.MultiplyPoint({x1, y0, 0.0f});
  const Vec3 c = world.MultiplyPoint({x1, y1, 0.0f});
  const Vec3 d = world.MultiplyPoint({x0, y1, 0.0f});
  auto vertex = [&](Vec3 p, float u, float v) {
    // The order must match the stream's vertex layout: position, texture coordinates, colour.
    const float values[kFloatsPerVertex] = {p.x, p.y, p.z, u, v, color.r, color.g, color.b, color.a};
    vertices_.insert(vertices_.end(), values, values + kFloatsPerVertex);
  };
  vertex(a, uv0.x, uv0.y);
  vertex(b, uv1.x, uv0.y);
  vertex(c, uv1.x, uv1.y);
  vertex(a, uv0.x, uv0.y);
  vertex(c, uv1.x, uv1.y);
  vertex(d, uv0.x, uv1.y);
  return true;
}

// Relies on Draw having bound the program and the stream, and writes 1 into the stencil wherever a
// mask's texel passes its cutoff.
int SpriteRenderer::DrawMasks(TextureCache& textures) {
  int calls = 0;
  // The clear obeys the stencil mask, which the previous call left at zero, so it has to be opened
  // first.
  glStencilMask(0xFF);
  glClear(GL_STENCIL_BUFFER_BIT);
  glEnable(GL_STENCIL_TEST);
  glStencilFunc(GL_ALWAYS, 1, 0xFF);
  glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  // With depth testing on, a mask behind a mesh would fail the test and keep the old stencil
  // value; off, it marks its whole shape.
  glDisable(GL_DEPTH_TEST);
  for (SpriteMask* mask : masks_) {
    const Sprite* sprite = mask->sprite.Get();
    const Texture* texture = sprite ? sprite->texture.Get() : nullptr;
    if (!texture) continue;
    const GLuint id = textures.Get(*texture);
    // Each mask has its own cutoff uniform, so each is uploaded and drawn alone.
    vertices_.clear();
    if (!id || !Quad(*sprite, mask->Node(), false, false, Color::White())) continue;
    // A cutoff of zero is raised to the clear threshold. Discarded fragments leave the stencil
    // untouched, which cuts the mask to its shape.
    glUniform1f(uAlphaCutoff_, std::max(mask->alphaCutoff, kClearAlpha));
    glBindTexture(GL_TEXTURE_2D, id);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, kVerticesPerQuad);
    ++calls;
  }
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glEnable(GL_DEPTH_TEST);
  // Sprites drawn next only test the stencil and cannot alter the masks.
  glStencilMask(0x00);
  return calls;
}

// The first overlay camera found at or above the drawer's node decides. A drawer with none above
// it goes to every non-overlay camera; disabled overlays are not in the list, so their sprites
// count as ordinary ones.
bool SpriteRenderer::DrawnBy(const SpriteDrawer& drawer, const Camera& camera) const {
  const SceneNode& node = drawer.Node();
  for (const Camera* overlay : overlays_) {
    if (&node == &overlay->Node() || node.IsChildOf(overlay->Node())) return overlay == &camera;
  }
  return !camera.overlay;
}

int SpriteRenderer::Draw(Engine& engine, const Camera& camera, const Mat4& viewProj, TextureCache& textures) {
  drawers_.clear();
  engine.FindComponents(drawers_);
  overlays_.clear();
  if (const CameraList* list = engine.Service<CameraList>()) {
    for (const Camera* c : list->Cameras()) {
      if (c->overlay && c->IsActiveAndEnabled()) overlays_.push_back(c);
    }
  }
  queue_.clear();
  const Vec3 eye = camera.Node().Position();
  const Vec3 forward = camera.Node().Forward();
  bool masked = false;
  for (int i = 0; i < static_cast<int>(drawers_.size()); ++i) {
    SpriteDrawer* d = drawers_[static_cast<size_t>(i)];
    const Sprite* sprite = d->sprite.Get();
    if (!d->IsActiveAndEnabled() || !sprite || !sprite->texture.Get() || d->color.a <= 0.0f) continue;
    if (!DrawnBy(*d, camera)) continue;
    masked = masked || d->maskInteraction != MaskInteraction::None;
    // Depth is the distance along the view direction, not the straight-line distance to the
    // camera.
    queue_.push_back({d->sortingOrder, Vec3::Dot(d->Node().Position() - eye, forward), i, d});
  }
  // Returns before any GL state has been touched.
  if (queue_.empty()) return 0;
  // std::sort is not stable, so the collection index settles ties; without it, sprites equal in
  // order and depth could swap places.
  std::sort(queue_.begin(), queue_.end(), [](const Queued& a, const Queued& b) {
    if (a.order != b.order) return a.order < b.order;
    if (a.depth != b.depth) return a.depth > b.depth;
    return a.index < b.index;
  });

  int calls = 0;
  program_.Use();
  glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, viewProj.m.data());
  glUniform1i(uTexture_, 0);
  glActiveTexture(GL_TEXTURE0);
  stream_.Bind();
  glDepthMask(GL_FALSE);

  masks_.clear();
  // Masks are gathered, and the stencil cleared, only when a queued drawer asks for an
  // interaction.
  if (masked) engine.FindComponents(masks_);
  std::erase_if(masks_, [](const SpriteMask* m) { return !m->IsActiveAndEnabled(); });
  if (masked) calls += DrawMasks(textures);

  // The quads of every drawer, in order, with the texture and mask test of each.
  vertices_.clear();
  runTextures_.clear();
  size_t kept = 0;
  for (const Queued& q : queue_) {
    const Sprite& sprite = *q.drawer->sprite.Get();
    const GLuint id = textures.Get(*sprite.texture.Get());
    if (!id || !Quad(sprite, q.drawer->Node(), q.drawer->flipX, q.drawer->flipY, q.drawer->color)) continue;
    // Compacts in place: kept never passes the entry being read, so nothing unread is overwritten.
    // A skipped sprite leaves no gap between the queue, the textures and the vertices.
    queue_[kept++] = q;
    runTextures_.push_back(id);
  }
  queue_.resize(kept);
  if (!vertices_.empty()) {
    glUniform1f(uAlphaCutoff_, kClearAlpha);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(),
                 GL_STREAM_DRAW);
    size_t start = 0;
    // Only neighbours with the same texture and mask test are merged, because joining distant ones
    // would break the sorted order. Unmasked textures 7, 7, 9 give two draws: 12 vertices from 0,
    // then 6 from 12.
    while (start < queue_.size()) {
      const GLuint id = runTextures_[start];
      const MaskInteraction mask = queue_[start].drawer->maskInteraction;
      size_t end = start + 1;
      while (end < queue_.size() && runTextures_[end] == id && queue_[end].drawer->maskInteraction == mask) ++end;
      if (mask == MaskInteraction::None) {
        glDisable(GL_STENCIL_TEST);
      } else {
        glEnable(GL_STENCIL_TEST);
        // Inside means the stencil holds the 1 that DrawMasks wrote; outside is any other value.
        glStencilFunc(mask == MaskInteraction::VisibleInsideMask ? GL_EQUAL : GL_NOTEQUAL, 1, 0xFF);
      }
      glBindTexture(GL_TEXTURE_2D, id);
      glDrawArrays(GL_TRIANGLES, static_cast<GLint>(start * kVerticesPerQuad),
                   static_cast<GLsizei>((end - start) * kVerticesPerQuad));
      ++calls;
      start = end;
    }
  }
  glDisable(GL_STENCIL_TEST);
  glBindTexture(GL_TEXTURE_2D, 0);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  return calls;
}

}  // namespace engine
