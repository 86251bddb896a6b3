#pragma once
// Names of the 32 object layers. Scenes name their layers; physics masks and the collision matrix
// use the indices. Process-wide, as layer names are project settings.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class LayerTable {
 public:
  static constexpr int kCount = 32;

  // The layer index of a name, or -1.
  static int NameToLayer(std::string_view name);
  static const std::string& LayerToName(int layer);
  static void SetName(int layer, std::string name);
  // The mask of the named layers (unknown names add nothing).
  static uint32_t GetMask(std::initializer_list<std::string_view> names);
  static void Reset();
};

}  // namespace engine
