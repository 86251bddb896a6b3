/*
 * Sets up a complete ragdoll scene in one constructor: it installs physics and navigation,
 * registers a scene function and loads it at once, so the enemy and its rig are ready when the
 * constructor returns. Tests then run frames on the engine and reach a muscle, its physical part
 * or its animated target by name. Those lookups dereference what they find, so the name must be
 * one the rig has.
 */
#pragma once
// An arena with a physics floor and a nav mesh, and one humanoid ragdoll enemy on it.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/components/BoxCollider.h"
#include "engine/physics/components/CapsuleCollider.h"
#include "engine/physics/components/Physics.h"
#include "engine/physics/components/PhysicsBody.h"
#include "engine/ragdoll/HumanoidRagdoll.h"
#include "engine/ragdoll/RagdollRig.h"

namespace engine::ragdoll_test {

inline constexpr float kStep = 1.0f / 60.0f;

struct RagdollScene {
  // Must stay the first member: members are initialised in order of declaration, and the two
  // systems below are installed into it.
  Engine engine;
  Physics& physics = Physics::Install(engine);
  NavigationSystem& nav = NavigationSystem::Install(engine);
  SceneObject* enemy = nullptr;
  RagdollRig* rig = nullptr;
  // Stays null unless the scene is made with withAgent.
  NavAgent* agent = nullptr;

  explicit RagdollScene(Vec3 start = {0, 0, 0}, bool withAgent = false) {
    engine.GetTime().SetFixedDelta(kStep);
    // Captures this so that the function can fill in enemy and agent, which is why the scene must
    // not be moved.
    engine.Scenes().Register("Arena", [this, start, withAgent](Engine& e) {
      SceneObject& floor = e.CreateObject("Floor");
      floor.Node().SetPosition({0, -0.5f, 0});
      floor.AddComponent<BoxCollider>().size = {40, 1, 40};
      floor.AddComponent<NavMeshSource>().size = {40, 1, 40};
      enemy = &e.CreateObject("Enemy");
      enemy->SetTag("Enemy");
      enemy->Node().SetPosition(start);
      // The root's own capsule, which the parts sit inside, as an enemy has.
      auto& capsule = enemy->AddComponent<CapsuleCollider>();
      capsule.radius = 0.35f;
      capsule.height = 1.8f;
      capsule.center = {0, 0.9f, 0};
      enemy->AddComponent<HumanoidRagdoll>();
      if (withAgent) agent = &enemy->AddComponent<NavAgent>();
    });
    engine.Scenes().LoadNow(engine, "Arena", SceneLoadMode::Replace);
    // The rig is not added above; the humanoid builder makes it during the load, so it can only be
    // fetched afterwards.
    rig = enemy->GetComponent<RagdollRig>();
  }

  Muscle& M(const char* name) { return *rig->FindMuscle(name); }
  PhysicsBody& Part(const char* name) { return *M(name).physicsBody; }
  SceneNode& Target(const char* name) { return *M(name).target; }

  // Sets the muscles' own weights only; the rig's overall pinWeight is separate and stays as it
  // was.
  void SetWeights(float pin, float muscle, float damper) {
    for (Muscle& m : rig->Muscles()) {
      m.pinWeight = pin;
      m.muscleWeight = muscle;
      m.muscleDamper = damper;
    }
  }
};

}  // namespace engine::ragdoll_test
