/*
 * Registers the drawer's fields and mask choices, and finds which point of the texture lies under
 * a world point. The lookup runs the placement backwards: from world to node space, flips undone,
 * units to pixels from the cut-out's corner, then to texture coordinates. Size, pivot and corners
 * come from Sprite, so its whole-texture rule holds here too.
 */
#include "engine/render/SpriteDrawer.h"

#include "engine/object/SceneNode.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

const RegisterEnum<MaskInteraction> kMaskInteractionEnum{"MaskInteraction",
                                                         {{"None", MaskInteraction::None},
                                                          {"VisibleInsideMask", MaskInteraction::VisibleInsideMask},
                                                          {"VisibleOutsideMask", MaskInteraction::VisibleOutsideMask}}};

const RegisterComponent<SpriteDrawer> kSpriteDrawerType{"SpriteDrawer", [](auto& t) {
  t.Field("sprite", &SpriteDrawer::sprite, "The sprite shown");
  t.Field("color", &SpriteDrawer::color, "Tint multiplied into the sprite, alpha included");
  t.Field("sortingOrder", &SpriteDrawer::sortingOrder, "Lower orders are drawn first, under higher ones");
  t.Field("flipX", &SpriteDrawer::flipX, "Mirror the picture left to right about the pivot");
  t.Field("flipY", &SpriteDrawer::flipY, "Mirror the picture top to bottom about the pivot");
  t.Field("maskInteraction", &SpriteDrawer::maskInteraction,
      "Show everywhere, only inside the scene's sprite masks, or only outside them");
}};

std::optional<Vec2> SpriteDrawer::TextureCoordinateAt(Vec3 world) const {
  const Sprite* s = sprite.Get();
  // With a scale of zero every world point would land on the pivot.
  if (!s || !(s->pixelsPerUnit > 0.0f)) return std::nullopt;
  const Vec2 size = s->PixelSize();
  if (!(size.x > 0.0f) || !(size.y > 0.0f)) return std::nullopt;
  const Vec3 local = Node().InverseTransformPoint(world);
  // The drawer's corners are mirrored about the pivot when flipped: undo that first.
  const float x = (flipX ? -local.x : local.x) * s->pixelsPerUnit + s->PivotPixels().x;
  // For a cut-out 50 high with a middle pivot at 100 pixels per unit, local y 0.1 gives 10 + 25 =
  // 35, or 15 when flipped.
  const float y = (flipY ? -local.y : local.y) * s->pixelsPerUnit + s->PivotPixels().y;
  // Points exactly on an edge count as on the sprite.
  if (!(x >= 0.0f && x <= size.x && y >= 0.0f && y <= size.y)) return std::nullopt;
  const Vec2 uv0 = s->UvMin();
  const Vec2 uv1 = s->UvMax();
  // Halfway across a cut-out spanning 0.25 to 0.375 gives 0.3125.
  return Vec2{uv0.x + (uv1.x - uv0.x) * (x / size.x), uv0.y + (uv1.y - uv0.y) * (y / size.y)};
}

}  // namespace engine
