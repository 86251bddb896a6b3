#pragma once
// The level's roster of enemies in three sides of the player. All are released at once; the first
// to reach its spot on a side stops the rest of that side until it is finished.

#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Handle.h"

namespace engine {
class SceneObject;
}

class NPCMoveTowards;

class NPCBehaviour final : public engine::ComponentOf<NPCBehaviour> {
 public:
  static inline engine::Ref<NPCBehaviour> Instance;

  int totalEnemyOnLevel = 0;  // the first frame adds one per list entry
  std::vector<engine::Ref<NPCMoveTowards>> frontSideNPCList;  // side 0
  std::vector<engine::Ref<NPCMoveTowards>> rightSideNPCList;  // side 1
  std::vector<engine::Ref<NPCMoveTowards>> leftSideNPCList;   // side 2
  engine::Ref<engine::SceneObject> charObject;

  void ActivateNPCPhaseOne();
  // An enemy of side posID reached its spot: the others of that side stop and dance.
  void SetAgentID(int agentID, int posID);
  // An enemy of side targetPosID was finished: the others of that side move on.
  void ActivateNextNPC(int agentID, int targetPosID);

  void OnCreate() override;
  void OnFirstFrame() override;

 private:
  std::vector<engine::Ref<NPCMoveTowards>>* SideList(int posID);
};
