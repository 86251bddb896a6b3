/*
 * Turns a sprite's stored fields into the numbers that drawing needs: a pixel rectangle, a world
 * size, a pivot offset and texture coordinates. The measures all start from Rect(), which settles
 * the whole-texture case, so they agree with one another. They are worked out on each call, so a
 * changed field shows at once. The getters answer incomplete fields with empty values or the whole
 * texture, while Problem() is stricter and names what is wrong.
 */
#include "engine/render/Sprite.h"

#include <cmath>

#include "engine/asset/AssetDatabase.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace {

const RegisterRecord<SpriteRect> kSpriteRectType{"SpriteRect", [](auto& t) {
  t.Field("x", &SpriteRect::x, "Left edge, pixels from the texture's left");
  t.Field("y", &SpriteRect::y, "Bottom edge, pixels from the texture's bottom");
  t.Field("width", &SpriteRect::width, "Width in pixels (0 or less, or no height: the whole texture)");
  t.Field("height", &SpriteRect::height, "Height in pixels (0 or less, or no width: the whole texture)");
}};

const RegisterAsset<Sprite> kSpriteType{"Sprite", [](auto& t) {
  t.Field("texture", &Sprite::texture, "The picture the sprite is cut from");
  t.Field("rect", &Sprite::rect, "The cut-out in pixels from the texture's bottom-left; no size: the whole texture");
  t.Field("pivot", &Sprite::pivot,
      "Point the sprite is placed and turned by: (0, 0) its bottom-left, (1, 1) its top-right");
  t.Field("pixelsPerUnit", &Sprite::pixelsPerUnit, "Texture pixels that make one world unit");
}};

// A sprite name without a sprite file names a picture: the sprite is all of it.
const bool kWholePictures = [] {
  // The name is loaded as a Texture instead; when that yields none, the result is null and `error`
  // holds whatever the load left there.
  AssetDatabase::AddStandIn(typeid(Sprite), [](AssetDatabase& db, std::string_view name, std::string& error) {
    auto* picture = dynamic_cast<Texture*>(db.Load(name, typeid(Texture), error));
    return picture ? std::unique_ptr<DataAsset>(Sprite::WholeOf(*picture)) : nullptr;
  });
  // The stored value carries no meaning: it gives the static initialiser something to return, so
  // that the registration runs at start-up.
  return true;
}();

}  // namespace

Sprite::Sprite(Texture& picture, SpriteRect cut, Vec2 pivotPoint, float pixels)
    : texture(&picture), rect(cut), pivot(pivotPoint), pixelsPerUnit(pixels) {}

std::unique_ptr<Sprite> Sprite::WholeOf(Texture& picture, float pixels) {
  // The picture's present size is written out, so Rect() returns it as an ordinary cut-out.
  const SpriteRect all{0.0f, 0.0f, static_cast<float>(picture.Width()), static_cast<float>(picture.Height())};
  return std::make_unique<Sprite>(picture, all, Vec2{0.5f, 0.5f}, pixels);
}

SpriteRect Sprite::Rect() const {
  const Texture* t = texture.Get();
  if (!t) return {};
  // Both sides must be positive for the cut-out to count. A rect at (16, 16) of 64 x 0 gives the
  // whole texture, its x and y dropped too.
  if (rect.width > 0.0f && rect.height > 0.0f) return rect;
  return {0.0f, 0.0f, static_cast<float>(t->Width()), static_cast<float>(t->Height())};
}

Vec2 Sprite::PixelSize() const {
  const SpriteRect r = Rect();
  return {r.width, r.height};
}

Vec2 Sprite::Size() const {
  // Written as a negation so that NaN is turned away along with zero. A cut-out of 200 x 50 pixels
  // at 100 pixels per unit measures 2 x 0.5 units.
  if (!(pixelsPerUnit > 0.0f)) return {};
  return PixelSize() * (1.0f / pixelsPerUnit);
}

Vec2 Sprite::PivotPixels() const {
  const Vec2 size = PixelSize();
  // The pivot is not clamped, so one outside 0..1 lies outside the rectangle.
  return {size.x * pivot.x, size.y * pivot.y};
}

Vec2 Sprite::UvMin() const {
  const Texture* t = texture.Get();
  // A texture without pixels would make the divisions below divide by zero.
  if (!t || t->Width() == 0 || t->Height() == 0) return {};
  const SpriteRect r = Rect();
  return {r.x / static_cast<float>(t->Width()), r.y / static_cast<float>(t->Height())};
}

Vec2 Sprite::UvMax() const {
  const Texture* t = texture.Get();
  if (!t || t->Width() == 0 || t->Height() == 0) return {};
  const SpriteRect r = Rect();
  // In a texture 256 wide, a cut-out at x 64 and 32 wide runs from 0.25 to 0.375.
  return {(r.x + r.width) / static_cast<float>(t->Width()), (r.y + r.height) / static_cast<float>(t->Height())};
}

std::string Sprite::Problem() const {
  const Texture* t = texture.Get();
  if (!t) return "needs a texture";
  if (!(pixelsPerUnit > 0.0f) || !std::isfinite(pixelsPerUnit)) return "pixelsPerUnit must be above 0";
  if (!std::isfinite(pivot.x) || !std::isfinite(pivot.y)) return "pivot must be finite numbers";
  // Only four zeros pass as the whole texture here; a negative width, which Rect() accepts as the
  // whole, is reported.
  const bool whole = rect.width == 0.0f && rect.height == 0.0f && rect.x == 0.0f && rect.y == 0.0f;
  if (whole) return {};
  const float w = static_cast<float>(t->Width());
  const float h = static_cast<float>(t->Height());
  if (!(rect.width > 0.0f) || !(rect.height > 0.0f)) return "rect needs a width and a height above 0";
  // Touching the edge is allowed: x 192 plus width 64 fits a texture 256 wide. The negated tests
  // also catch NaN.
  if (!(rect.x >= 0.0f) || !(rect.y >= 0.0f) || !(rect.x + rect.width <= w) || !(rect.y + rect.height <= h)) {
    return "rect (" + std::to_string(static_cast<int>(rect.x)) + ", " + std::to_string(static_cast<int>(rect.y)) + ", " +
           std::to_string(static_cast<int>(rect.width)) + " x " + std::to_string(static_cast<int>(rect.height)) +
           ") is not inside the " + std::to_string(t->Width()) + " x " + std::to_string(t->Height()) + " texture \"" +
           t->AssetName() + "\"";
  }
  return {};
}

}  // namespace engine
