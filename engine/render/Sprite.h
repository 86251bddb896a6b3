#pragma once
// A cut-out of a texture that images and sprite drawers show: a rectangle of its pixels, the pivot
// the cut-out is placed and turned by, and how many pixels make one world unit. A sprite is named
// by its asset path: "sprites/glove" is the sprite file assets/sprites/glove.json
// (`{"type": "Sprite", "fields": {"texture": "textures/icons", "rect": {...}, ...}}`), and a name
// without a sprite file is the whole picture of that name ("textures/ring" is all of
// assets/textures/ring.png, its pivot in the middle, 100 pixels to the unit).

#include <memory>

#include "engine/math/Vec2.h"
#include "engine/object/Handle.h"
#include "engine/reflect/DataAsset.h"
#include "engine/render/Texture.h"

namespace engine {

// In pixels from the texture's bottom-left corner.
struct SpriteRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
};

class Sprite final : public DataAsset {
 public:
  static constexpr float kDefaultPixelsPerUnit = 100.0f;

  // Editor fields. A rectangle of no size is the whole texture.
  Ref<Texture> texture;
  SpriteRect rect;
  Vec2 pivot{0.5f, 0.5f};  // in the rectangle: (0, 0) its bottom-left corner, (1, 1) its top-right
  float pixelsPerUnit = kDefaultPixelsPerUnit;

  Sprite() = default;
  Sprite(Texture& picture, SpriteRect cut, Vec2 pivotPoint, float pixels);
  // All of the picture, pivot in the middle.
  static std::unique_ptr<Sprite> WholeOf(Texture& picture, float pixels = kDefaultPixelsPerUnit);

  // The rectangle as drawn: the whole texture when the field has no size (or no texture: empty).
  SpriteRect Rect() const;
  // The cut-out's size in pixels and in world units.
  Vec2 PixelSize() const;
  Vec2 Size() const;
  // The pivot in pixels from the rectangle's bottom-left corner.
  Vec2 PivotPixels() const;
  // The rectangle's corners in texture coordinates (0..1, bottom-left to top-right).
  Vec2 UvMin() const;
  Vec2 UvMax() const;

  std::string Problem() const override;
};

}  // namespace engine
