#pragma once
// Reads the engine's touches once a frame and hands each to one of three callback lists by its
// phase: began to OnTouchDown, moved or resting to OnTouch, ended or cancelled to OnTouchUp, with
// the touch's screen position as (x, y, 0) and its index in this frame's list. It starts switched
// off. The first instance survives scene loads; later copies destroy their own object.

#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "gameplay_service/TouchCallbackList.h"

namespace com::orvane::gameplay::service {

using OnTouchDownEvent = TouchCallbackList;
using OnTouchEvent = TouchCallbackList;
using OnTouchUpEvent = TouchCallbackList;

class GlobalTouchController final : public engine::ComponentOf<GlobalTouchController> {
 public:
  static inline engine::Ref<GlobalTouchController> Instance;

  OnTouchDownEvent OnTouchDown;
  OnTouchEvent OnTouch;
  OnTouchUpEvent OnTouchUp;

  void EnableTouchController();
  void DisableTouchController(bool t_ResetTouchEvents);
  bool IsTouchControllerEnabled() const { return Enabled(); }

  void OnCreate() override;
  void OnUpdate() override;
};

}  // namespace com::orvane::gameplay::service
