#pragma once
// Turns the platform's first touch into three callback lists: down, held or moved, up. Positions
// are screen pixels, origin bottom-left, passed as (x, y, 0).

#include "engine/callback/CallbackList.h"
#include "engine/input/Touch.h"
#include "engine/math/Vec3.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"

class TouchGM final : public engine::ComponentOf<TouchGM> {
 public:
  static inline engine::Ref<TouchGM> Instance;

  engine::CallbackList<engine::Vec3> OnTouchDown;
  engine::CallbackList<engine::Vec3> OnTouch;
  engine::CallbackList<engine::Vec3> OnTouchUp;
  bool enableTouchControllerOnAwake = false;

  void EnableTouchController();
  void DisableTouchController(bool t_ResetTouchEvents);
  bool IsTouchControllerRunning() const { return m_IsTouchControllerRunning; }

  void OnCreate() override;
  void OnUpdate() override;

 private:
  bool m_IsTouchControllerRunning = false;
  engine::Touch m_ActiveTouch;
};
