#pragma once
// A hint overlay played by an animator ("APPEAR", "DISAPPEAR"): shown on request while the saved
// level is below a limit, hidden on request or, when asked, by the next touch that begins anywhere
// (through the global touch controller's touch-down list). Its touch handler is attached at most
// once, detached when the hint hides and when the component is destroyed.

#include "engine/animation/Animator.h"
#include "engine/math/Vec3.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "gameplay/LevelManager.h"
#include "gameplay_service/GlobalTouchController.h"

namespace com::orvane::gameplay {

class TutorialController final : public engine::ComponentOf<TutorialController> {
 public:
  // The first controller wins for its scene.
  static inline engine::Ref<TutorialController> Instance;

  // Editor values.
  engine::Ref<LevelManager> levelManagerReference;  // optional
  int showTutorialUntillLevel = 3;                  // 1 to 5
  engine::Ref<engine::Animator> tutorialAnimator;

  void ShowTutorial(bool t_IsTutorialDisappearByUserInput = false);
  void HideTutorial();
  void OnTouchDown(engine::Vec3 t_TouchPosition, int touchIndex);

  bool IsTutorialShowing() const { return m_IsTutorialShowing; }
  bool IsTouchHandlerAttached() const { return static_cast<bool>(m_TouchHandlerOwner); }

  void OnCreate() override;
  void OnDestroy() override { DetachTouchHandler(); }

 private:
  void AttachTouchHandler();
  void DetachTouchHandler();
  void Trigger(const char* name);

  bool m_IsTutorialShowing = false;
  bool m_IsTutorialDisappearByUserInput = false;
  // The controller the handler was added to: it is taken off that one even if another took the slot.
  engine::Ref<service::GlobalTouchController> m_TouchHandlerOwner;
};

}  // namespace com::orvane::gameplay
