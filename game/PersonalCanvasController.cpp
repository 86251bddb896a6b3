/*
 * Shows, hides and fills a health bar through two scene references. Each call resolves its
 * reference again, and does nothing when the reference is empty. The registration at the end
 * exposes both references and all three methods by name.
 */
#include "game/PersonalCanvasController.h"

#include "engine/object/SceneObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/UIImage.h"

void PersonalCanvasController::EnableHPBar() {
  if (engine::SceneObject* o = hpObject.Get()) o->SetActive(true);
}

void PersonalCanvasController::DisableHPBar() {
  if (engine::SceneObject* o = hpObject.Get()) o->SetActive(false);
}

// The ratio is stored as given, without clamping, so the caller keeps it within 0 to 1: 30 health
// of 120 is passed as 0.25.
void PersonalCanvasController::SetHealthBar(float healthRatio) {
  if (engine::UIImage* bar = hpBar.Get()) bar->fillAmount = healthRatio;
}

namespace {
const engine::RegisterComponent<PersonalCanvasController> kPersonalCanvasControllerType{
    "PersonalCanvasController", [](auto& t) {
      t.Field("hpObject", &PersonalCanvasController::hpObject,
          "The health bar's object: shown when the enemy arrives, hidden when it is knocked out");
      t.Field("hpBar", &PersonalCanvasController::hpBar, "The image whose fill amount shows the health left (0 to 1)");
      t.Method("EnableHPBar", &PersonalCanvasController::EnableHPBar);
      t.Method("DisableHPBar", &PersonalCanvasController::DisableHPBar);
      t.Method("SetHealthBar", &PersonalCanvasController::SetHealthBar);
    }};
}  // namespace
