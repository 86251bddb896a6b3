#pragma once
// The health bar over an enemy's head.

#include "engine/object/Component.h"
#include "engine/object/Handle.h"

namespace engine {
class SceneObject;
class UIImage;
}  // namespace engine

class PersonalCanvasController final : public engine::ComponentOf<PersonalCanvasController> {
 public:
  engine::Ref<engine::SceneObject> hpObject;
  engine::Ref<engine::UIImage> hpBar;  // fill amount 0..1 shows the remaining health

  void EnableHPBar();
  void DisableHPBar();
  void SetHealthBar(float healthRatio);
};
