/*
 * Keeps one process-wide array of layer names and searches it linearly to turn names into indices
 * and bit masks.
 */
#include "engine/object/LayerTable.h"

namespace engine {
namespace {

std::array<std::string, LayerTable::kCount>& Names() {
  static std::array<std::string, LayerTable::kCount> names = [] {
    std::array<std::string, LayerTable::kCount> n;
    n[0] = "Default";
    return n;
  }();
  return names;
}

}  // namespace

int LayerTable::NameToLayer(std::string_view name) {
  // Unnamed layers hold empty strings, so without this check an empty name would match the first
  // of them.
  if (name.empty()) return -1;
  const auto& n = Names();
  for (int i = 0; i < kCount; ++i) {
    if (n[static_cast<size_t>(i)] == name) return i;
  }
  return -1;
}

const std::string& LayerTable::LayerToName(int layer) {
  // Returned by reference for an out-of-range layer, so it has to outlive the call.
  static const std::string empty;
  if (layer < 0 || layer >= kCount) return empty;
  return Names()[static_cast<size_t>(layer)];
}

void LayerTable::SetName(int layer, std::string name) {
  if (layer < 0 || layer >= kCount) return;
  Names()[static_cast<size_t>(layer)] = std::move(name);
}

uint32_t LayerTable::GetMask(std::initializer_list<std::string_view> names) {
  uint32_t mask = 0;
  for (std::string_view n : names) {
    const int l = NameToLayer(n);
    // With "Default" at 0 and another name at 3, the mask is 1 | 8 = 9.
    if (l >= 0) mask |= 1u << l;
  }
  return mask;
}

void LayerTable::Reset() {
  auto& n = Names();
  n.fill({});
  n[0] = "Default";
}

}  // namespace engine
