#pragma once
// An axis-aligned rectangle on the screen in pixels, origin bottom-left.

#include "engine/math/Vec2.h"

namespace engine {

struct PixelRect {
  Vec2 min;
  Vec2 max;

  float Width() const { return max.x - min.x; }
  float Height() const { return max.y - min.y; }
  Vec2 Size() const { return max - min; }
  Vec2 Center() const { return (min + max) * 0.5f; }
  // Edges count as inside.
  bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  bool operator==(const PixelRect&) const = default;
};

}  // namespace engine
