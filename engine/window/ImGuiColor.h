#pragma once
// Engine colours as ImGui takes them.

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "engine/math/Color.h"

namespace engine {

inline ImU32 ToImColor(Color c) {
  auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

}  // namespace engine
