/*
 * A test constructs CombatScene, adds enemies with AddEnemy, calls StartFight and then steps
 * frames, by itself or through RunUntilPunch. Results are read from the component pointers, the
 * deaths count or the glove triggers. The pointers refer to objects made in the scene's own
 * engine, so they must not be used after the scene is gone.
 */
#pragma once
// A level's fighting corner built in code: physics with a floor, the first-person camera and the
// crosshair at the screen centre, the run flag, touch look, the player with two gloves, the punch
// code, the roster, the HUD counter and the time controller, and ragdoll enemies on the "Enemy"
// layer in front of the player. The pointer is scripted.

#include <memory>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedTouchSource.h"
#include "engine/mesh/Mesh.h"
#include "engine/mesh/SkinnedMesh.h"
#include "engine/object/LayerTable.h"
#include "engine/physics/components/BoxCollider.h"
#include "engine/physics/components/CapsuleCollider.h"
#include "engine/physics/components/Contact.h"
#include "engine/physics/components/Physics.h"
#include "engine/physics/components/PhysicsBody.h"
#include "engine/ragdoll/HumanoidRagdoll.h"
#include "engine/ragdoll/RagdollRig.h"
#include "game/AimPointBehaviour.h"
#include "game/Gameplay.h"
#include "game/GlovesTriggerEvent.h"
#include "game/InputSystemForPlayer.h"
#include "game/MeshDeformer.h"
#include "game/NPCBehaviour.h"
#include "game/NPCMoveTowards.h"
#include "game/PlayerController.h"
#include "game/TouchGM.h"
#include "game/TouchToShoot.h"
#include "game/UIManager.h"
#include "gameplay/TimeController.h"
#include "tests/game/CombatTestSupport.h"

namespace combat_test {

// Used by number for the punch's ray mask and by the name "Enemy" for the ragdoll parts; the
// constructor's SetName call ties the two together.
inline constexpr int kEnemyLayer = 8;
inline constexpr float kEyeHeight = 1.3f;

struct CombatEnemy {
  engine::SceneObject* root = nullptr;
  NPCMoveTowards* npc = nullptr;
  engine::Animator* anim = nullptr;
  engine::RagdollRig* rig = nullptr;
  MeshDeformer* deformer = nullptr;

  // A physical part of the ragdoll, by its muscle name.
  engine::Collider& Part(const char* name) const { return *rig->FindMuscle(name)->collider; }
  // The name must belong to a muscle of the rig, since the lookup result is dereferenced at once;
  // rig itself is filled in at the end of AddEnemy.
  engine::PhysicsBody& Body(const char* name) const { return *rig->FindMuscle(name)->physicsBody; }
};

struct CombatScene {
  // Must stay the first member: physics, input and script are initialised from it in declaration
  // order, and it is destroyed after them.
  engine::Engine engine;
  engine::Physics& physics = engine::Physics::Install(engine);
  engine::Input& input = engine::Input::Install(engine);
  engine::ScriptedTouchSource& script = input.UseSource<engine::ScriptedTouchSource>();
  engine::Camera* camera = nullptr;
  engine::SceneObject* crosshair = nullptr;
  AimPointBehaviour* aim = nullptr;
  engine::Animator* crosshairAnim = nullptr;
  Gameplay* play = nullptr;
  InputSystemForPlayer* look = nullptr;
  PlayerController* player = nullptr;
  engine::Animator* rightGlove = nullptr;
  engine::Animator* leftGlove = nullptr;
  GlovesTriggerEvent* leftGloveHit = nullptr;
  GlovesTriggerEvent* rightGloveHit = nullptr;
  TouchToShoot* punch = nullptr;
  NPCBehaviour* roster = nullptr;
  UIManager* hud = nullptr;
  com::orvane::gameplay::TimeController* time = nullptr;
  int deaths = 0;  // OnDiedEvent calls

  CombatScene() {
    engine::LayerTable::SetName(kEnemyLayer, "Enemy");
    engine.GetTime().SetFixedDelta(1.0f / 60.0f);
    input.SetScreenSize(1080, 1920);
    // The batch holds back the created hooks until EndBatch, so components first see the fields
    // and references assigned below, not their defaults.
    engine.BeginBatch();
    engine::SceneObject& floor = engine.CreateObject("Floor");
    // A box 1 high centred at -0.5 puts the floor's top at y = 0, the height at which the enemies
    // are placed.
    floor.Node().SetPosition({0, -0.5f, 0});
    floor.AddComponent<engine::BoxCollider>().size = {40, 1, 40};

    engine::SceneObject& cam = engine.CreateObject("Camera");
    cam.SetTag(engine::Camera::kMainCameraTag);
    cam.Node().SetPosition({0, kEyeHeight, 0});
    camera = &cam.AddComponent<engine::Camera>();

    crosshair = &engine.CreateObject("Crosshair");
    // Half of the 1080 by 1920 screen set above; change both together or the crosshair leaves the
    // centre.
    crosshair->Node().SetPosition({540, 960, 0});
    crosshairAnim = &AddAnimator(*crosshair, {}, {}, {"onTarget"});
    aim = &crosshair->AddComponent<AimPointBehaviour>();
    aim->anim = crosshairAnim;

    play = &engine.CreateObject("Gameplay").AddComponent<Gameplay>();
    play->isGameRunning = true;
    engine.CreateObject("TouchGM").AddComponent<TouchGM>();
    look = &engine.CreateObject("Look").AddComponent<InputSystemForPlayer>();
    look->cameraTransformReference = &cam.Node();

    engine::SceneObject& body = engine.CreateObject("Player");
    engine::SceneObject& left = engine.CreateObject("LeftGlove", &body.Node());
    engine::SceneObject& right = engine.CreateObject("RightGlove", &body.Node());
    left.Node().SetLocalPosition({-0.13f, 1.0f, 0.4f});
    right.Node().SetLocalPosition({0.13f, 1.0f, 0.4f});
    // AddAnimator gives float parameters a default of 1, so "multiply" starts at 1 on both gloves.
    leftGlove = &AddAnimator(left, {"leftpunch", "rightpunch", "finish", "kick"}, {"multiply"});
    rightGlove = &AddAnimator(right, {"leftpunch", "rightpunch", "finish", "kick"}, {"multiply"});
    leftGloveHit = &left.AddComponent<GlovesTriggerEvent>();
    rightGloveHit = &right.AddComponent<GlovesTriggerEvent>();
    player = &body.AddComponent<PlayerController>();
    player->leftGlovesAnimator = leftGlove;
    player->rightGlovesAnimator = rightGlove;
    player->leftGlovesTrans = &left.Node();
    player->rightGlovesTrans = &right.Node();
    player->animationSpeedMultiplier = 0.2f;

    punch = &engine.CreateObject("Punch").AddComponent<TouchToShoot>();
    punch->mainCamera = camera;
    punch->crosshairTrans = &crosshair->Node();
    // The mask has only bit 8 set (256), so the floor, which is not put on that layer here, is not
    // a target for the punch's ray.
    punch->rayLayer = 1u << kEnemyLayer;
    punch->hitDamage = 25.0f;
    punch->forceRadius = 0.3f;
    punch->curveForSlowMotionOnHit = engine::Curve::Linear(0, 0, 1, 1);
    // The listener captures this scene's address, so a CombatScene must stay where it was
    // constructed: a copy's deaths would not be counted.
    punch->OnDiedEvent.AddListener(engine::Callback<>::FromCallable([this] { ++deaths; }));

    roster = &engine.CreateObject("Roster").AddComponent<NPCBehaviour>();
    hud = &engine.CreateObject("HUD").AddComponent<UIManager>();
    time = &engine.CreateObject("Time").AddComponent<com::orvane::gameplay::TimeController>();
    engine.EndBatch();
  }

  // A ragdoll enemy standing on its spot `distance` ahead of the player, listed on the front side.
  CombatEnemy AddEnemy(float distance, float totalHealth = 100.0f, float damagePerHit = 25.0f, int agentID = 0,
                       float sideways = 0.0f) {
    // Spot and enemy get the same position, which is why the enemy has no way to walk once
    // released. Several enemies in one scene need different agentID values to get distinct object
    // names, and different distance or sideways values to stand apart.
    CombatEnemy e;
    engine.BeginBatch();
    engine::SceneObject& spot = engine.CreateObject("Spot");
    spot.Node().SetPosition({sideways, 0, distance});
    e.root = &engine.CreateObject("Enemy" + std::to_string(agentID));
    e.root->Node().SetPosition({sideways, 0, distance});
    // Half a turn about y points the enemy's forward from +z to -z, back towards the player at the
    // origin.
    e.root->Node().SetRotation(engine::Quat::Euler(0, 180, 0));
    auto& capsule = e.root->AddComponent<engine::CapsuleCollider>();
    capsule.radius = 0.35f;
    capsule.height = 1.8f;
    // The root is at the enemy's feet, so the centre is raised by half the height of 1.8.
    capsule.center = {0, 0.9f, 0};
    auto& humanoid = e.root->AddComponent<engine::HumanoidRagdoll>();
    humanoid.partLayer = "Enemy";
    e.anim = &AddEnemyAnimator(*e.root);
    e.npc = &e.root->AddComponent<NPCMoveTowards>();
    e.npc->npcAnimator = e.anim;
    e.npc->target = &spot.Node();
    // One entry for each part that HumanoidRagdoll defines, so the array matches the rig it
    // builds.
    e.npc->muscleArray.resize(engine::HumanoidRagdoll::kPartCount);
    e.npc->totalHealth = totalHealth;
    e.npc->damagePerHit = damagePerHit;
    e.npc->agentID = agentID;
    engine::SceneObject& skin = engine.CreateObject("Skin", &e.root->Node());
    auto& renderer = skin.AddComponent<engine::SkinnedMesh>();
    auto mesh = std::make_shared<engine::Mesh>("skin");
    // A single small triangle at chest height is enough to give MeshDeformer a mesh to work on.
    const std::vector<engine::Vec3> v = {{0, 1.2f, 0}, {0.1f, 1.2f, 0}, {0, 1.3f, 0}};
    const std::vector<int> tris = {0, 1, 2};
    mesh->SetVertices(v);
    mesh->SetTriangles(tris);
    renderer.SetSharedMesh(mesh);
    e.deformer = &skin.AddComponent<MeshDeformer>();
    // The enemy goes on the front list whatever its sideways value; the right and left lists are
    // not touched.
    roster->frontSideNPCList.emplace_back(e.npc);
    engine.EndBatch();
    // Nothing above adds a RagdollRig: it comes with HumanoidRagdoll and is looked up only after
    // the batch has closed. The enemy's ragdollRig is therefore set after its created hook has
    // run.
    e.rig = e.root->GetComponent<engine::RagdollRig>();
    e.npc->ragdollRig = e.rig;
    return e;
  }

  // Releases the enemies; each arrives at once, as it stands on its spot.
  void StartFight() {
    // One frame passes before the roster acts, so the objects just added have been through a
    // frame, and another after it, so the release has taken effect when the test goes on.
    engine.RunFrame();
    roster->ActivateNPCPhaseOne();
    engine.RunFrame();
  }

  // What a glove's physical contact with a part reports.
  static engine::Contact ContactWith(engine::Collider& part) {
    // Builds the report by hand, so a test can feed a glove hit without making bodies collide. It
    // has one point, at the part's position, with the normal facing the player along -z.
    engine::Contact c;
    c.collider = &part;
    c.otherObject = &part.Object();
    c.contactCount = 1;
    c.contacts[0].point = part.Node().Position();
    c.contacts[0].normal = {0, 0, -1};
    return c;
  }

  // Which glove trigger was set this frame ("leftpunch", "rightpunch", "finish"), or empty.
  std::string TakeGloveTrigger() {
    // Only the right glove's triggers are returned, but the left glove's are cleared as well, so
    // none stays set for a later call. If several are set, the first in the listed order wins:
    // "leftpunch" before "finish".
    const auto set = TakeTriggers(*rightGlove, {"leftpunch", "rightpunch", "finish"});
    TakeTriggers(*leftGlove, {"leftpunch", "rightpunch", "finish"});
    return set.empty() ? std::string() : set[0];
  }

  // Runs frames until a glove punches (or the limit); returns the trigger.
  std::string RunUntilPunch(int limit = 120) {
    // Triggers are read after every frame, so the scene stops on the frame in which the punch was
    // seen. An empty result means that the limit passed without one.
    for (int i = 0; i < limit; ++i) {
      engine.RunFrame();
      if (std::string t = TakeGloveTrigger(); !t.empty()) return t;
    }
    return {};
  }
};

}  // namespace combat_test
