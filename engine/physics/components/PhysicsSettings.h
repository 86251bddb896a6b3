#pragma once
// A scene's physics settings: gravity and the layer pairs that never collide, named by layer (the
// scene's layer names, which a scene file sets before its objects are made). Applied to the
// Physics service when enabled, that is when its scene loads; every pair it does not name collides.
// A scene without one keeps the settings in force.

#include <string>
#include <vector>

#include "engine/math/Vec3.h"
#include "engine/object/Component.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

struct LayerPair {
  std::string a;
  std::string b;
};

class PhysicsSettings final : public ComponentOf<PhysicsSettings> {
 public:
  // Editor values.
  Vec3 gravity = PhysicsWorld::kDefaultGravity;
  std::vector<LayerPair> ignoredLayerPairs;

  // Applies the settings to the engine's Physics service, if one is installed.
  void Apply();

  void OnEnable() override;
};

}  // namespace engine
