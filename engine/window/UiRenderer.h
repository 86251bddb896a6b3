#pragma once
// Draws the engine's UI with Dear ImGui, from the UiSystem's draw list of the frame (world-space
// elements such as health bars first, then the canvases in order): images and panels as their
// sprite stretched over the rectangle and tinted by their colour, or without a sprite (or without
// the window's textures) as filled rectangles in their colour (a filled image shows its fill
// amount along its fill method, cutting its sprite with it), labels
// in their colour and size with their rich text tags (bold, oblique, colour and size runs, each
// line aligned, runs of one line on one baseline), and buttons or joysticks without a graphic of their
// own as faint shapes. Engine screen pixels have their origin at the bottom left; ImGui's at the
// top left, in window points: WindowPixels converts. Everything goes to ImGui's background list,
// under any ImGui window. Hit-testing stays the engine's; this only draws.
//
// The list is made again when drawing: the one from the frame's draw phase may name elements
// destroyed at the end of that frame (a scene switch, an enemy's bar going with the enemy).

#include <string_view>

#include <vector>

#include "engine/math/Color.h"
#include "engine/ui/RichTextRuns.h"
#include "engine/ui/UiDrawItem.h"
#include "engine/window/LabelFaces.h"
#include "engine/window/WindowTouchSource.h"

struct ImDrawList;
struct ImFont;

namespace engine {

class TextureCache;
class UILabel;
class UiSystem;

class UiRenderer {
 public:
  // The font labels are drawn with (null: ImGui's default), without faces of its own: bold and
  // oblique runs are drawn from it, thickened and slanted.
  void SetFont(ImFont* font) { faces_ = LabelFaces{font}; }
  void SetFonts(const LabelFaces& faces) { faces_ = faces; }
  // Where sprites' textures come from (the scene renderer's); null draws images untextured.
  void SetTextures(TextureCache* textures) { textures_ = textures; }
  // Inside an ImGui frame.
  void Draw(UiSystem& ui, const WindowPixels& pixels);

 private:
  // A sprite's texture over an image's whole rectangle; id 0 draws plain colour.
  struct Picture {
    void* id = nullptr;
    PixelRect rect;
    Vec2 uvMin, uvMax;
    Vec2 UvAt(Vec2 screen) const;
  };

  void DrawImage(ImDrawList& list, const UiDrawItem& item);
  void DrawLabel(ImDrawList& list, const UiDrawItem& item);
  void DrawControl(ImDrawList& list, const UiDrawItem& item);
  void FillRect(ImDrawList& list, Vec2 min, Vec2 max, Color color, const Picture& picture);
  void FillRadial(ImDrawList& list, const PixelRect& rect, int origin, float fill, Color color, const Picture& picture);
  // A convex polygon in window points, its screen points (for texture coordinates) beside it.
  void FillConvex(ImDrawList& list, const Vec2* screen, int n, Color color, const Picture& picture);

  // One run of a label's line in the face and pixel size it is drawn with.
  struct Piece {
    const char* begin;
    const char* end;
    ImFont* font;
    float size;
    unsigned int color;
    bool thicken;
    bool slant;
    float width;
  };
  struct Line {
    size_t first = 0;  // pieces [first, last)
    size_t last = 0;
    float width = 0.0f;
    float ascent = 0.0f;
    float height = 0.0f;
  };
  void LayOutLabel(const UILabel& label, Color color, float pixelScale);
  void DrawPiece(ImDrawList& list, const Piece& piece, float x, float baseline);

  WindowPixels pixels_;
  LabelFaces faces_;
  // Reused from label to label and frame to frame.
  RichTextRuns runs_;
  std::vector<Piece> pieces_;
  std::vector<Line> lines_;
  TextureCache* textures_ = nullptr;
};

}  // namespace engine
