/*
 * Draws overlay text and boxes into ImGui's foreground list. Callers give drawable pixels while
 * ImGui lays out in window units, so positions and sizes are scaled by the ratio from SetPixels,
 * which has to be kept current when the window changes size.
 */
#include "engine/window/ImGuiOverlaySink.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "engine/window/ImGuiColor.h"

namespace engine {

float ImGuiOverlaySink::ScaleX() const {
  // A 540-wide window with 1080 drawable pixels gives 0.5. The floor of 1 avoids dividing by zero
  // before any size is set.
  return static_cast<float>(pixels_.windowWidth) / static_cast<float>(std::max(pixels_.drawableWidth, 1));
}

float ImGuiOverlaySink::ScaleY() const {
  return static_cast<float>(pixels_.windowHeight) / static_cast<float>(std::max(pixels_.drawableHeight, 1));
}

void ImGuiOverlaySink::DrawText(const OverlayRect& rect, std::string_view text, float fontSize, Color color,
                                OverlayAlign align) {
  if (!ImGui::GetCurrentContext() || fontSize <= 0.0f) return;
  ImFont* font = font_ ? font_ : ImGui::GetFont();
  const float size = fontSize * ScaleY();
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  // The huge width limit and zero wrap width measure the text unwrapped.
  const ImVec2 extent = font->CalcTextSizeA(size, 1e30f, 0.0f, begin, end);
  float x = rect.x * ScaleX();
  float y = rect.y * ScaleY();
  const float w = rect.width * ScaleX();
  const float h = rect.height * ScaleY();
  // Both centred alignments share this step: a 60-wide text in a 200-wide box moves right by 70,
  // and a wider text overhangs both sides equally.
  if (align != OverlayAlign::UpperLeft) x += (w - extent.x) * 0.5f;
  if (align == OverlayAlign::MiddleCenter) y += (h - extent.y) * 0.5f;
  ImGui::GetForegroundDrawList()->AddText(font, size, ImVec2(x, y), ToImColor(color), begin, end);
}

void ImGuiOverlaySink::DrawBox(const OverlayRect& rect, Color color) {
  if (!ImGui::GetCurrentContext()) return;
  const ImVec2 a(rect.x * ScaleX(), rect.y * ScaleY());
  const ImVec2 b((rect.x + rect.width) * ScaleX(), (rect.y + rect.height) * ScaleY());
  ImGui::GetForegroundDrawList()->AddRectFilled(a, b, ToImColor(color));
}

}  // namespace engine
