/*
 * Each frame casts a sphere from the main camera through this node's position and tells the
 * animator whether it meets an enemy that can be fought. The camera is looked up once, on the
 * first frame, while the cast's radius, distance and layers are taken from TouchToShoot.
 */
#include "game/AimPointBehaviour.h"

#include "engine/animation/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/object/SceneNode.h"
#include "engine/object/SceneObject.h"
#include "engine/physics/components/Collider.h"
#include "engine/physics/components/Physics.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/Gameplay.h"
#include "game/NPCMoveTowards.h"
#include "game/TouchToShoot.h"

void AimPointBehaviour::OnFirstFrame() { mainCamera = engine::Camera::Main(GetEngine()); }

void AimPointBehaviour::OnUpdate() {
  // Lowered first, so a missing object, a stopped game, a running tutorial or a miss all end as
  // false in the animator.
  onTarget = false;
  const Gameplay* play = Gameplay::Instance.Get();
  const TouchToShoot* punch = TouchToShoot::Instance.Get();
  const engine::Camera* camera = mainCamera.Get();
  const engine::Physics* physics = engine::Physics::Of(GetEngine());
  if (play && play->isGameRunning && !play->isTutGoing && punch && camera && physics) {
    // The node's x and y are used directly as screen coordinates.
    const engine::Vec3 screen = Node().Position();
    const engine::Ray ray = camera->ScreenPointToRay({screen.x, screen.y});
    engine::RayHit hit;
    // No distance limit here, unlike the punch: the crosshair shows any fightable enemy.
    if (physics->SphereCast(ray.origin, TouchToShoot::kAimRadius, ray.direction, hit, TouchToShoot::kAimDistance,
                            punch->rayLayer) &&
        hit.collider && hit.collider->Object().CompareTag("NPC")) {
      // The tag is checked on the collider's own object, but the enemy component is looked up on
      // the root of its hierarchy.
      const NPCMoveTowards* enemy = hit.collider->Node().Root().Object().GetComponent<NPCMoveTowards>();
      onTarget = enemy && enemy->isAlive && enemy->isReachedToPlayer;
    }
  }
  if (engine::Animator* a = anim.Get()) a->SetBool("onTarget", onTarget);
}

namespace {
const engine::RegisterComponent<AimPointBehaviour> kAimPointBehaviourType{"AimPointBehaviour", [](auto& t) {
  t.Field("anim", &AimPointBehaviour::anim);
}};
}  // namespace
