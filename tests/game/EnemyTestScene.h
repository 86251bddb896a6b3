#pragma once
// An enemy built by hand for the combat tests: a root with an animator, a nav agent, a ragdoll rig
// whose muscles are plain records (no physics unless the engine has it), a health bar below it and
// a spot to run to.

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/navigation/NavAgent.h"
#include "engine/ragdoll/RagdollRig.h"
#include "engine/ui/UIImage.h"
#include "game/NPCMoveTowards.h"
#include "game/PersonalCanvasController.h"
#include "tests/game/CombatTestSupport.h"

namespace combat_test {

struct EnemyOptions {
  std::string name = "enemy";
  std::vector<std::string> muscles = {"Pelvis", "Spine", "Head"};
  int entries = -1;  // muscleArray size; -1: one per muscle
  engine::Vec3 position{0.0f, 0.0f, 10.0f};
  engine::Vec3 spot{0.0f, 0.0f, 2.0f};
  float totalHealth = 100.0f;
  float damagePerHit = 25.0f;
  int agentID = 0;
  int side = 0;
  bool isBoss = false;
};

struct TestEnemy {
  engine::SceneObject* root = nullptr;
  NPCMoveTowards* npc = nullptr;
  engine::Animator* anim = nullptr;
  engine::RagdollRig* rig = nullptr;
  engine::NavAgent* agent = nullptr;
  engine::SceneObject* hpObject = nullptr;
  engine::UIImage* hpBar = nullptr;
  engine::SceneObject* spot = nullptr;

  engine::Muscle& M(int i) const { return rig->Muscles()[static_cast<size_t>(i)]; }
  std::vector<std::string> Triggers() const { return TakeEnemyTriggers(*anim); }
};

// Call inside a batch (or before the first frame) so the enemy's created hook sees its values.
inline TestEnemy MakeEnemy(engine::Engine& e, const EnemyOptions& o = {}) {
  TestEnemy t;
  t.spot = &e.CreateObject(o.name + "Spot");
  t.spot->Node().SetPosition(o.spot);
  t.root = &e.CreateObject(o.name);
  t.root->Node().SetPosition(o.position);
  t.root->SetTag("NPC");
  t.anim = &AddEnemyAnimator(*t.root);
  t.agent = &t.root->AddComponent<engine::NavAgent>();
  t.rig = &t.root->AddComponent<engine::RagdollRig>();
  for (const std::string& m : o.muscles) {
    engine::Muscle muscle;
    muscle.name = m;
    t.rig->muscles.push_back(muscle);
  }
  engine::SceneObject& canvas = e.CreateObject("canvas", &t.root->Node());
  auto& bar = canvas.AddComponent<PersonalCanvasController>();
  t.hpObject = &e.CreateObject("hp", &canvas.Node());
  t.hpBar = &t.hpObject->AddComponent<engine::UIImage>();
  t.hpObject->SetActive(false);
  bar.hpObject = t.hpObject;
  bar.hpBar = t.hpBar;

  t.npc = &t.root->AddComponent<NPCMoveTowards>();
  t.npc->npcAnimator = t.anim;
  t.npc->ragdollRig = t.rig;
  t.npc->target = &t.spot->Node();
  t.npc->muscleArray.resize(o.entries < 0 ? o.muscles.size() : static_cast<size_t>(o.entries));
  t.npc->totalHealth = o.totalHealth;
  t.npc->damagePerHit = o.damagePerHit;
  t.npc->agentID = o.agentID;
  t.npc->targetPosID = o.side;
  t.npc->isBoss = o.isBoss;
  return t;
}

}  // namespace combat_test
