#pragma once
// A handle to an agent of a NavCrowd. The generation tells a handle to a removed agent from the
// agent that later took its slot.

#include <cstdint>

namespace engine {

struct NavAgentId {
  int index = -1;
  std::uint32_t generation = 0;

  bool IsNull() const { return index < 0; }
  bool operator==(const NavAgentId&) const = default;
};

}  // namespace engine
