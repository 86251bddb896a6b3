/*
 * Paints the engine's UI items into ImGui's background draw list, so Draw has to run inside an
 * ImGui frame. Each item goes by kind to DrawImage, DrawLabel or DrawControl. Item rectangles have
 * y growing upwards, and the drawing code converts them through pixels_, which Draw stores first.
 * Labels take two passes: LayOutLabel measures the text into pieces_ and lines_, then DrawLabel
 * aligns the lines and DrawPiece emits them.
 */
#include "engine/window/UiRenderer.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/ui/OnScreenJoystick.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UiSystem.h"
#include "engine/window/ImGuiColor.h"
#include "engine/window/TextureCache.h"

namespace engine {
namespace {

ImVec2 ToImVec(Vec2 v) { return {v.x, v.y}; }

// Darkens red, green and blue by a quarter and keeps the alpha, so a pressed item is no more
// transparent: 0.8 becomes 0.6.
Color Pressed(const UiDrawItem& item, Color c) {
  if (item.button && item.button->IsPressed()) return {c.r * 0.75f, c.g * 0.75f, c.b * 0.75f, c.a};
  return c;
}

}  // namespace

void UiRenderer::Draw(UiSystem& ui, const WindowPixels& pixels) {
  pixels_ = pixels;
  ui.Refresh();
  ImDrawList& list = *ImGui::GetBackgroundDrawList();
  for (const UiDrawItem& item : ui.DrawList()) {
    // Buttons and joysticks pass even when fully transparent, because DrawControl uses its own
    // colours and ignores the item's.
    if (item.color.a <= 0.0f && item.kind != UiItemKind::Button && item.kind != UiItemKind::Joystick) continue;
    switch (item.kind) {
      case UiItemKind::Image: DrawImage(list, item); break;
      case UiItemKind::Label: DrawLabel(list, item); break;
      case UiItemKind::Button:
      case UiItemKind::Joystick: DrawControl(list, item); break;
    }
  }
}

// Finds the texture coordinate under a screen point relative to the full picture, so a partial
// fill crops the picture instead of squeezing it. With x from 100 to 300 and u from 0 to 0.5, x
// 150 gives 0.125. An axis without size yields uvMin.
Vec2 UiRenderer::Picture::UvAt(Vec2 screen) const {
  const Vec2 size = rect.Size();
  const float tx = size.x > 0.0f ? (screen.x - rect.min.x) / size.x : 0.0f;
  const float ty = size.y > 0.0f ? (screen.y - rect.min.y) / size.y : 0.0f;
  return {uvMin.x + (uvMax.x - uvMin.x) * tx, uvMin.y + (uvMax.y - uvMin.y) * ty};
}

void UiRenderer::FillRect(ImDrawList& list, Vec2 min, Vec2 max, Color color, const Picture& picture) {
  // Engine y grows upwards: the top-left corner in ImGui is (min.x, max.y).
  const Vec2 a = pixels_.ToWindow({min.x, max.y});
  const Vec2 b = pixels_.ToWindow({max.x, min.y});
  if (!picture.id) {
    list.AddRectFilled(ToImVec(a), ToImVec(b), ToImColor(color));
    return;
  }
  const Vec2 uvA = picture.UvAt({min.x, max.y});
  const Vec2 uvB = picture.UvAt({max.x, min.y});
  list.AddImage(picture.id, ToImVec(a), ToImVec(b), ToImVec(uvA), ToImVec(uvB), ToImColor(color));
}

// Expects at least three points in order round a convex outline. Without a picture at most 64
// points are used; FillRadial passes no more than 26.
void UiRenderer::FillConvex(ImDrawList& list, const Vec2* screen, int n, Color color, const Picture& picture) {
  const ImU32 col = ToImColor(color);
  if (!picture.id) {
    constexpr int kMax = 64;
    ImVec2 points[kMax];
    const int count = std::min(n, kMax);
    for (int i = 0; i < count; ++i) points[i] = ToImVec(pixels_.ToWindow(screen[i]));
    list.AddConvexPolyFilled(points, count, col);
    return;
  }
  list.PushTextureID(picture.id);
  // Exactly the reserved amount must be written. Five points make a fan of three triangles: nine
  // indices and five vertices.
  list.PrimReserve((n - 2) * 3, n);
  // Read after PrimReserve, which may restart the numbering for 16-bit indices, and before
  // PrimWriteVtx, which advances it.
  const ImDrawIdx base = static_cast<ImDrawIdx>(list._VtxCurrentIdx);
  for (int i = 0; i < n; ++i) list.PrimWriteVtx(ToImVec(pixels_.ToWindow(screen[i])), ToImVec(picture.UvAt(screen[i])), col);
  for (int i = 1; i + 1 < n; ++i) {
    list.PrimWriteIdx(base);
    list.PrimWriteIdx(static_cast<ImDrawIdx>(base + i));
    list.PrimWriteIdx(static_cast<ImDrawIdx>(base + i + 1));
  }
  list.PopTextureID();
}

void UiRenderer::FillRadial(ImDrawList& list, const PixelRect& rect, int origin, float fill, Color color,
                            const Picture& picture) {
  constexpr int kSteps = 96;
  const Vec2 c = rect.Center();
  const Vec2 half = rect.Size() * 0.5f;
  if (half.x <= 0.0f || half.y <= 0.0f) return;
  // Starting edge 0 bottom, 1 right, 2 top, 3 left; filled clockwise as seen on the screen.
  static constexpr float kStart[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
  // Angles are counter-clockwise with y upwards, so -90 degrees is the bottom edge; the sweep is
  // subtracted below to go clockwise.
  const float start = kStart[std::clamp(origin, 0, 3)] * 3.14159265f / 180.0f;
  const float sweep = fill * 2.0f * 3.14159265f;
  // Follows a ray from the centre to the nearer of the vertical and horizontal edges. With half
  // sizes 50 and 20 at 45 degrees, the distances are 70.7 and 28.3, so the point is 20 right and
  // 20 up. The huge value stands in for an edge the ray runs parallel to.
  auto boundary = [&](float angle) {
    const Vec2 d{std::cos(angle), std::sin(angle)};
    const float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e30f;
    const float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e30f;
    const float t = std::min(tx, ty);
    return Vec2{c.x + d.x * t, c.y + d.y * t};
  };
  // Convex pieces of at most a quarter turn, without anti-aliased seams between them.
  const ImDrawListFlags flags = list.Flags;
  list.Flags &= ~ImDrawListFlags_AntiAliasedFill;
  // Each step covers at most 3.75 degrees; a fill of 0.5 takes 48 steps.
  const int steps = std::max(1, static_cast<int>(std::ceil(kSteps * fill)));
  // Room for the centre and 25 edge points, which span 24 steps or a quarter turn.
  Vec2 points[kSteps / 4 + 2];
  int n = 0;
  points[n++] = c;
  for (int i = 0; i <= steps; ++i) {
    points[n++] = boundary(start - sweep * static_cast<float>(i) / static_cast<float>(steps));
    // A full array or the last step flushes a piece. The next one starts from the centre and the
    // last edge point, so neighbours share an edge and leave no gap. At a fill of 0.5 that makes
    // two pieces of 26 points.
    if (n == kSteps / 4 + 2 || i == steps) {
      FillConvex(list, points, n, color, picture);
      const Vec2 last = points[n - 1];
      n = 0;
      points[n++] = c;
      points[n++] = last;
    }
  }
  list.Flags = flags;
}

void UiRenderer::DrawImage(ImDrawList& list, const UiDrawItem& item) {
  const PixelRect& r = item.screenRect;
  const Color color = Pressed(item, item.color);
  const UIImage* image = item.image;
  Picture picture;
  // A missing sprite, texture or GL copy leaves picture.id null, and the shape is filled with
  // plain colour instead.
  if (const Sprite* sprite = image ? image->sprite.Get() : nullptr; sprite && textures_) {
    if (const Texture* texture = sprite->texture.Get()) {
      if (const GLuint id = textures_->Get(*texture)) {
        picture.id = reinterpret_cast<void*>(static_cast<intptr_t>(id));
        // The whole rectangle, even when only part of it is filled, since UvAt measures from it.
        picture.rect = r;
        picture.uvMin = sprite->UvMin();
        picture.uvMax = sprite->UvMax();
      }
    }
  }
  if (!image || image->type != UIImageType::Filled) {
    FillRect(list, r.min, r.max, color, picture);
    return;
  }
  const float fill = image->DisplayedFill();
  if (fill <= 0.0f) return;
  switch (image->fillMethod) {
    case UIFillMethod::Horizontal: {
      // A width of 200 and a fill of 0.25 gives a 50 pixel strip, against the right edge for
      // origin 1 and the left edge otherwise.
      const float w = r.Width() * fill;
      if (image->fillOrigin == 1) {
        FillRect(list, {r.max.x - w, r.min.y}, r.max, color, picture);
      } else {
        FillRect(list, r.min, {r.min.x + w, r.max.y}, color, picture);
      }
      break;
    }
    case UIFillMethod::Vertical: {
      const float h = r.Height() * fill;
      // As y grows upwards, origin 1 fills down from the top and any other origin up from the
      // bottom.
      if (image->fillOrigin == 1) {
        FillRect(list, {r.min.x, r.max.y - h}, r.max, color, picture);
      } else {
        FillRect(list, r.min, {r.max.x, r.min.y + h}, color, picture);
      }
      break;
    }
    case UIFillMethod::Radial360:
      // A complete turn is just the rectangle, so the fan is not needed.
      if (fill >= 1.0f) {
        FillRect(list, r.min, r.max, color, picture);
      } else {
        FillRadial(list, r, image->fillOrigin, fill, color, picture);
      }
      break;
  }
}

// Splits the text into pieces of one style on one line, with sizes in window units. Pieces point
// into label.text, so the text must stay unchanged until they are drawn.
void UiRenderer::LayOutLabel(const UILabel& label, Color color, float pixelScale) {
  const std::string& text = label.text;
  pieces_.clear();
  lines_.clear();
  runs_.Parse(label.richText ? std::string_view(text) : std::string_view(), label.fontSize);
  static const RichTextRun kWhole{};
  const RichTextRun* first = label.richText ? runs_.Runs().data() : &kWhole;
  const size_t count = label.richText ? runs_.Runs().size() : 1;
  ImFont* regular = faces_.regular ? faces_.regular : ImGui::GetFont();
  const float baseSize = label.fontSize * pixelScale;
  Line line;
  auto closeLine = [&] {
    line.last = pieces_.size();
    // A line without pieces still takes the base font's height and ascent, so blank lines keep
    // their space.
    if (line.height <= 0.0f) {
      line.height = baseSize;
      line.ascent = regular->Ascent * baseSize / regular->FontSize;
    }
    lines_.push_back(line);
    line = Line{};
    line.first = pieces_.size();
  };
  for (size_t r = 0; r < count; ++r) {
    const RichTextRun& run = first[r];
    const uint32_t runEnd = label.richText ? run.end : static_cast<uint32_t>(text.size());
    const RichTextStyle& style = run.style;
    Piece piece{nullptr, nullptr, regular, baseSize, ToImColor(color), false, false, 0.0f};
    if (label.richText) {
      piece.size = style.size * pixelScale;
      // A run's colour replaces the label's, but the alphas multiply, so a fading label fades its
      // coloured runs too: 0.5 and 0.5 give 0.25.
      if (style.hasColor) piece.color = ToImColor({style.color.r, style.color.g, style.color.b, style.color.a * color.a});
      // A face the font lacks is drawn from the nearest one it has.
      ImFont* const bold = faces_.bold;
      ImFont* const italic = faces_.italic;
      // Without a bold-italic face, the bold one is slanted. Without bold either, the italic or
      // regular face is drawn twice for weight, and slanted only if there was no italic.
      if (style.bold && style.italic) {
        if (faces_.boldItalic) {
          piece.font = faces_.boldItalic;
        } else if (bold) {
          piece.font = bold;
          piece.slant = true;
        } else {
          piece.font = italic ? italic : regular;
          piece.thicken = true;
          piece.slant = !italic;
        }
      } else if (style.bold) {
        piece.font = bold ? bold : regular;
        piece.thicken = !bold;
      } else if (style.italic) {
        piece.font = italic ? italic : regular;
        piece.slant = !italic;
      }
    }
    const char* p = text.data() + run.begin;
    const char* end = text.data() + runEnd;
    // A line stays open when a run ends, so the next run continues it; only a newline closes it
    // here. The bound includes end so that text after a final newline is handled as an empty
    // stretch, and p never goes past end.
    while (p <= end) {
      const char* lineEnd = std::find(p, end, '\n');
      if (lineEnd > p && piece.size >= 1.0f) {
        piece.begin = p;
        piece.end = lineEnd;
        // The huge limit turns off wrapping; lines break only at newlines.
        piece.width = piece.font->CalcTextSizeA(piece.size, 1e30f, 0.0f, p, lineEnd).x;
        // Matches the shift of the second copy in DrawPiece, so the next piece does not overlap
        // it: 2 at size 48, 1 at size 24 or less.
        if (piece.thicken) piece.width += std::max(1.0f, piece.size / 24.0f);
        pieces_.push_back(piece);
        line.width += piece.width;
        line.ascent = std::max(line.ascent, piece.font->Ascent * piece.size / piece.font->FontSize);
        line.height = std::max(line.height, piece.size);
      }
      if (lineEnd == end) break;
      closeLine();
      p = lineEnd + 1;
    }
  }
  // Closes the line still open, so the layout has at least one line.
  closeLine();
}

void UiRenderer::DrawPiece(ImDrawList& list, const Piece& piece, float x, float baseline) {
  // AddText positions text by its top, so the scaled ascent is taken off the shared baseline.
  const float top = baseline - piece.font->Ascent * piece.size / piece.font->FontSize;
  // Remembered so that the slant moves only this piece's vertices, including the second copy of a
  // thickened one.
  const int firstVertex = list.VtxBuffer.Size;
  list.AddText(piece.font, piece.size, ImVec2(x, top), piece.color, piece.begin, piece.end);
  if (piece.thicken) {
    list.AddText(piece.font, piece.size, ImVec2(x + std::max(1.0f, piece.size / 24.0f), top), piece.color, piece.begin,
                 piece.end);
  }
  if (piece.slant) {
    // Leaning right about the baseline, as an oblique face does.
    for (int i = firstVertex; i < list.VtxBuffer.Size; ++i) {
      ImDrawVert& v = list.VtxBuffer[i];
      // Window y grows downwards, so a vertex 10 above the baseline moves 2 to the right and one
      // below it moves left.
      v.pos.x += (baseline - v.pos.y) * 0.2f;
    }
  }
}

void UiRenderer::DrawLabel(ImDrawList& list, const UiDrawItem& item) {
  const UILabel* label = item.label;
  if (!label || label->text.empty()) return;
  // The label's size is in layout pixels; its element's scale (a canvas made for another screen, a
  // world-space bar far away) scales it like the rectangle.
  float scale = 1.0f;
  if (item.rect) {
    const Vec2 size = item.rect->Size();
    if (size.y > 0.0f) scale = item.screenRect.Height() / size.y;
  }
  // Converts drawable pixels to window units: a window 1080 high with 2160 drawable rows gives
  // 0.5. A font size of 20 at element scale 1.5 is then laid out at 15.
  const float windowScale = static_cast<float>(pixels_.windowHeight) / static_cast<float>(std::max(pixels_.drawableHeight, 1));
  const float pixelScale = scale * windowScale;
  if (label->fontSize * pixelScale < 1.0f) return;
  LayOutLabel(*label, item.color, pixelScale);
  const Vec2 topLeft = pixels_.ToWindow({item.screenRect.min.x, item.screenRect.max.y});
  const Vec2 bottomRight = pixels_.ToWindow({item.screenRect.max.x, item.screenRect.min.y});
  const float width = bottomRight.x - topLeft.x;
  const float height = bottomRight.y - topLeft.y;
  // Lines are aligned one by one and the block is centred vertically, as the HUD's labels sit.
  float total = 0.0f;
  for (const Line& line : lines_) total += line.height;
  // Text taller than its rectangle gives a negative margin and overflows equally above and below.
  float y = topLeft.y + (height - total) * 0.5f;
  for (const Line& line : lines_) {
    float x = topLeft.x;
    if (label->alignment == UITextAlignment::Center) x += (width - line.width) * 0.5f;
    if (label->alignment == UITextAlignment::Right) x += width - line.width;
    // The line's runs share one baseline, under its tallest run's ascent.
    const float baseline = y + line.ascent;
    for (size_t i = line.first; i < line.last; ++i) {
      DrawPiece(list, pieces_[i], x, baseline);
      x += pieces_[i].width;
    }
    y += line.height;
  }
}

void UiRenderer::DrawControl(ImDrawList& list, const UiDrawItem& item) {
  const PixelRect& r = item.screenRect;
  if (item.kind == UiItemKind::Joystick) {
    const ImVec2 c = ToImVec(pixels_.ToWindow(r.Center()));
    // Spans the whole rectangle, hence the 0.5 in the radius. The absolute values are needed
    // because the conversion flips y.
    const Vec2 half = pixels_.ToWindow(r.max) - pixels_.ToWindow(r.min);
    const float radius = 0.5f * std::min(std::abs(half.x), std::abs(half.y));
    list.AddCircle(c, radius, ToImColor({1.0f, 1.0f, 1.0f, 0.35f}), 48, 2.0f);
    return;
  }
  // A faint white panel that turns grey while pressed; the empty Picture makes FillRect use plain
  // colour.
  const Color base = Pressed(item, Color{1.0f, 1.0f, 1.0f, 0.18f});
  FillRect(list, r.min, r.max, base, Picture{});
}

}  // namespace engine
