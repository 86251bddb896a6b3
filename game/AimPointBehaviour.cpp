/*
 * Each update casts through the node's position, taken as a screen point, with TouchToShoot's aim,
 * and tells the animator whether an enemy that can be fought is there.
 */
#include "game/AimPointBehaviour.h"

#include "engine/animation/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/object/SceneNode.h"
#include "engine/object/SceneObject.h"
#include "engine/physics/components/Collider.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/Gameplay.h"
#include "game/NPCMoveTowards.h"
#include "game/TouchToShoot.h"

void AimPointBehaviour::OnFirstFrame() { mainCamera = engine::Camera::Main(GetEngine()); }

void AimPointBehaviour::OnUpdate() {
  // Cleared first, so a failed condition below leaves it false.
  onTarget = false;
  const Gameplay* play = Gameplay::Instance.Get();
  TouchToShoot* punch = TouchToShoot::Instance.Get();
  const engine::Camera* camera = mainCamera.Get();
  if (play && play->isGameRunning && !play->isTutGoing && punch && camera) {
    engine::RayHit hit;
    // No distance limit here, unlike the punch: the crosshair shows any fightable enemy.
    if (punch->AimThroughScreenPoint(*camera, Node().Position(), hit) && hit.collider &&
        hit.collider->Object().CompareTag("NPC")) {
      // The tag is read from the collider's own object but the enemy component from its root, so
      // the collider may sit on a child.
      const NPCMoveTowards* enemy = hit.collider->Node().Root().Object().GetComponent<NPCMoveTowards>();
      onTarget = enemy && enemy->isAlive && enemy->isReachedToPlayer;
    }
  }
  // Outside the aim check, so the animator also gets false when no cast was made.
  if (engine::Animator* a = anim.Get()) a->SetBool("onTarget", onTarget);
}

namespace {
const engine::RegisterComponent<AimPointBehaviour> kAimPointBehaviourType{"AimPointBehaviour", [](auto& t) {
  t.Field("anim", &AimPointBehaviour::anim,
      "The crosshair's animator: its bool \"onTarget\" is set while the aim rests on an enemy that can be fought");
}};
}  // namespace
