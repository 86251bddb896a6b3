/*
 * Relays orders between the enemies of one side, which do not know each other. An enemy that
 * arrives reports its side and id, the side number picks a list, and the others in that list are
 * told to stop or, later, to move on. The handles are resolved at each use, so an entry whose
 * enemy is gone is skipped.
 */
#include "game/NPCBehaviour.h"

#include "engine/object/SceneObject.h"
#include "engine/object/SingleInstance.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/NPCMoveTowards.h"

void NPCBehaviour::OnCreate() { engine::single_instance::FirstWinsForScene(Instance, *this); }

// Adds to the value set in the scene instead of replacing it: 1 there and lists of 3, 2 and 1 give
// 7.
void NPCBehaviour::OnFirstFrame() {
  // Every entry counts, empty and repeated ones too: the total is the roster as the designer set it.
  totalEnemyOnLevel += static_cast<int>(frontSideNPCList.size() + rightSideNPCList.size() + leftSideNPCList.size());
}

void NPCBehaviour::ActivateNPCPhaseOne() {
  for (auto* list : {&frontSideNPCList, &rightSideNPCList, &leftSideNPCList})
    for (const engine::Ref<NPCMoveTowards>& npc : *list)
      if (NPCMoveTowards* n = npc.Get()) n->ActivateNPC();
}

// The reporting enemy is left out by its id, not by its object, so ids must be unique within a
// side or a namesake keeps running.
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

// Points at the member list itself, not a copy. An unknown side gives null, which makes both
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
const engine::RegisterComponent<NPCBehaviour> kNPCBehaviourType{"NPCBehaviour", [](auto& t) {
  t.Field("totalEnemyOnLevel", &NPCBehaviour::totalEnemyOnLevel,
      "Enemies the level needs finished to complete; the three side lists' lengths are added to it at start");
  t.Field("frontSideNPCList", &NPCBehaviour::frontSideNPCList,
      "The enemies that come at the player from the front (side 0), in order");
  t.Field("rightSideNPCList", &NPCBehaviour::rightSideNPCList,
      "The enemies that come from the right (side 1), in order");
  t.Field("leftSideNPCList", &NPCBehaviour::leftSideNPCList, "The enemies that come from the left (side 2), in order");
  t.Field("charObject", &NPCBehaviour::charObject, "Not read by the game");
  t.Method("ActivateNPCPhaseOne", &NPCBehaviour::ActivateNPCPhaseOne);
}};
}  // namespace
