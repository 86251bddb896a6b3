#pragma once
// Runs the designer's step tutorials one at a time. A started tutorial waits its delay, shows its
// text, switches its objects and waits until it is completed by a tap, a swipe (touch 0, in world
// units of the main camera at depth 0: 1.5 across, 0.45 up or down) or a call from the game; then
// it switches the objects back and stores its completion under its key, so it is not shown again
// until reset. A start while another tutorial is waiting or running is refused.

#include <string>
#include <vector>

#include "engine/callback/EventList.h"
#include "engine/math/Vec2.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/routine/FrameRoutine.h"
#include "gameplay/Tutorial.h"

namespace com::orvane::gameplay {

class TutorialManager final : public engine::ComponentOf<TutorialManager> {
 public:
  // Taken on the first frame: the last manager to start wins.
  static inline engine::Ref<TutorialManager> Instance;

  static constexpr float kSwipeAcross = 1.5f;
  static constexpr float kSwipeUpOrDown = 0.45f;

  // Editor values.
  engine::EventList<> OnStartTutorialManager;
  std::vector<Tutorial> tutorial;

  void StartTutorial(std::string name);
  void StartTutorial(int index);
  void CompleteTutorialByCallback(int t_PassedIndex);
  void ResetTutorial(std::string name);
  void ResetTutorial(int index);
  void ResetAllTutorial();
  void PreProcess();

  // "TRACE_ID_FOR_COMPLETE_" + name + "(" + index + ")".
  static std::string CompletionKey(const std::string& name, int index);
  bool IsTutorialCompleted(int index) const;
  // From the start request until the tutorial has ended.
  bool IsTutorialRunning() const;
  int CurrentTutorialIndex() const { return m_TutorialIndex; }
  bool IsTracingUserInput() const { return m_TraceUserInput; }

  void OnFirstFrame() override;
  void OnUpdate() override { TraceUserInput(); }

  void TraceUserInput();
  void OnUserTouchDown();
  void OnUserTouchUp();

 private:
  engine::FrameRoutine TutorialLifeCycleController(int index);
  // -1 (logged) when no tutorial has the name.
  int IndexOfName(const std::string& name) const;
  bool IsValidIndex(int index) const;
  // The key of tutorial i, built now if the first frame has not built it yet.
  const std::string& KeyOf(int index);
  // Touch 0 in world units at depth 0; false (logged) without a main camera.
  bool TouchInWorld(engine::Vec2& out) const;

  int m_TutorialIndex = 0;
  bool m_TraceUserInput = false;
  engine::Vec2 m_TouchPositionDown;
  engine::Vec2 m_TouchPositionUp;
  bool m_CompleteByTap = false;
  bool m_CompleteBySwipe = false;
  bool m_HasTouchDown = false;  // a swipe's start was seen since the tutorial appeared
  engine::RoutineId m_LifeCycle;
};

}  // namespace com::orvane::gameplay
