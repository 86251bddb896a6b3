/*
 * Passes group orders to the enemies on each side of the player. Arrival and finish calls carry
 * the acting enemy's agentID and its side; SideList picks the list, and each live entry with a
 * different agentID gets the order. IDs must therefore differ within a side, or an enemy sharing
 * the ID is passed over too.
 */
#include "game/NPCBehaviour.h"

#include "engine/object/SceneObject.h"
#include "engine/object/SingleInstance.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/NPCMoveTowards.h"

void NPCBehaviour::OnCreate() { engine::single_instance::FirstWinsForScene(Instance, *this); }

// Adds to the designer's starting value and does not replace it: a preset of 2 with lists of 3, 1
// and 1 gives 7.
void NPCBehaviour::OnFirstFrame() {
  // Every entry counts, empty and repeated ones too: the total is the roster as the designer set it.
  totalEnemyOnLevel += static_cast<int>(frontSideNPCList.size() + rightSideNPCList.size() + leftSideNPCList.size());
}

void NPCBehaviour::ActivateNPCPhaseOne() {
  for (auto* list : {&frontSideNPCList, &rightSideNPCList, &leftSideNPCList})
    for (const engine::Ref<NPCMoveTowards>& npc : *list)
      if (NPCMoveTowards* n = npc.Get()) n->ActivateNPC();
}

// Called by NPCMoveTowards::OnUpdate in the frame an enemy arrives.
void NPCBehaviour::SetAgentID(int agentID, int posID) {
  if (auto* list = SideList(posID))
    for (const engine::Ref<NPCMoveTowards>& npc : *list)
      if (NPCMoveTowards* n = npc.Get(); n && n->agentID != agentID) n->MoveStopAndWait();
}

void NPCBehaviour::ActivateNextNPC(int agentID, int targetPosID) {
  if (auto* list = SideList(targetPosID))
    for (const engine::Ref<NPCMoveTowards>& npc : *list)
      if (NPCMoveTowards* n = npc.Get(); n && n->agentID != agentID) n->MoveAgain();
}

// Hands out the member list itself, not a copy. An unknown side gives null, which makes both
// callers do nothing.
std::vector<engine::Ref<NPCMoveTowards>>* NPCBehaviour::SideList(int posID) {
  switch (posID) {
    case 0: return &frontSideNPCList;
    case 1: return &rightSideNPCList;
    case 2: return &leftSideNPCList;
    default: return nullptr;
  }
}

namespace {
// The scene checks look up this type and its three lists by these strings, so a renamed one must
// be changed there as well.
const engine::RegisterComponent<NPCBehaviour> kNPCBehaviourType{"NPCBehaviour", [](auto& t) {
  t.Field("totalEnemyOnLevel", &NPCBehaviour::totalEnemyOnLevel);
  t.Field("frontSideNPCList", &NPCBehaviour::frontSideNPCList);
  t.Field("rightSideNPCList", &NPCBehaviour::rightSideNPCList);
  t.Field("leftSideNPCList", &NPCBehaviour::leftSideNPCList);
  t.Field("charObject", &NPCBehaviour::charObject);
  t.Method("ActivateNPCPhaseOne", &NPCBehaviour::ActivateNPCPhaseOne);
}};
}  // namespace
