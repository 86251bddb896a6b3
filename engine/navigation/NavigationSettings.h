#pragma once
// A scene's navigation settings: how many agents its crowd can hold. Read when the scene's nav
// mesh is built (the scene has loaded); a scene without one gets the crowd's default. `boxing
// check` refuses a cap outside 1..kMostAgents (the crowd sizes its tables by it up front).

#include "engine/navigation/NavCrowd.h"
#include "engine/object/Component.h"

namespace engine {

class NavigationSettings final : public ComponentOf<NavigationSettings> {
 public:
  static constexpr int kMostAgents = 4096;

  // Agents past the cap stay off the mesh (and stand still) until others leave.
  int maxAgents = NavCrowdSettings{}.maxAgents;
};

}  // namespace engine
