#pragma once
// Shows a sprite in the world at its node: the cut-out lies in the node's x-y plane, placed by its
// pivot, one world unit for every `pixelsPerUnit` pixels, scaled and turned with the node. Drawn
// after the scene's solid meshes with its alpha, tinted by `color`; drawers with a lower sorting
// order are drawn first (under the others), and within one order the farther ones first. Flipping
// mirrors the picture about the pivot. With a mask interaction the drawer shows only inside (or
// only outside) the scene's sprite masks.

#include <optional>

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/render/Sprite.h"

namespace engine {

enum class MaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };

class SpriteDrawer final : public ComponentOf<SpriteDrawer> {
 public:
  // Editor fields.
  Ref<Sprite> sprite;
  Color color = Color::White();
  int sortingOrder = 0;
  bool flipX = false;
  bool flipY = false;
  MaskInteraction maskInteraction = MaskInteraction::None;

  // Where a world point falls on the drawn sprite, in its texture's coordinates (0..1 across the
  // whole texture, (0, 0) its bottom-left pixel corner): the point is taken straight along the
  // node's z onto the sprite's plane, so a ray hit on a collider over the sprite finds the pixel
  // under it. Empty off the sprite, or with no sprite.
  std::optional<Vec2> TextureCoordinateAt(Vec3 world) const;
};

}  // namespace engine
