#pragma once
// Marks a solid box of the level for the nav mesh: floors (walkable top) and walls or props
// (obstacles). The navigation system gathers every active source when a scene loads.

#include "engine/math/Vec3.h"
#include "engine/object/Component.h"

namespace engine {

class NavMeshSource final : public ComponentOf<NavMeshSource> {
 public:
  Vec3 center;                  // in the node's local space
  Vec3 size{1.0f, 1.0f, 1.0f};  // full extents, in the node's local space
  bool walkable = true;         // whether its top can be walked on
};

}  // namespace engine
