#pragma once
// The crosshair: its animator's bool "onTarget" is raised while it rests on an enemy that can be
// fought (alive and at its spot; no distance limit, unlike the punch).

#include "engine/object/Component.h"
#include "engine/object/Handle.h"

namespace engine {
class Animator;
class Camera;
}  // namespace engine

class AimPointBehaviour final : public engine::ComponentOf<AimPointBehaviour> {
 public:
  engine::Ref<engine::Animator> anim;
  bool onTarget = false;

  void OnFirstFrame() override;
  void OnUpdate() override;

 private:
  engine::Ref<engine::Camera> mainCamera;
};
