/*
 * Runs step tutorials one at a time, each as a frame routine, and remembers completed ones in the
 * settings store. StartTutorial refuses a completed or overlapping request, then the routine waits
 * out the delay, raises m_TraceUserInput, switches the objects and waits for the flag to drop. A
 * tap, a matching swipe or a call from the game lowers it; the routine then switches the objects
 * over, stores the completion and calls the end event. The input methods and the routine share
 * only member state, so the flag and m_TutorialIndex must always describe the same tutorial.
 */
#include "gameplay/TutorialManager.h"

#include <cmath>

#include "engine/app/Application.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/math/MathUtil.h"
#include "engine/reflect/TypeRegistry.h"

namespace com::orvane::gameplay {

namespace {

const engine::RegisterRecord<Tutorial> kTutorialType{"Tutorial", [](auto& t) {
  t.Field("initialDelay", &Tutorial::initialDelay, "Seconds of game time before the tutorial shows (0 to 10)");
  t.Field("name", &Tutorial::name, "The tutorial's name; its completion is stored under a key built from it");
  t.Field("tutorialText", &Tutorial::tutorialText, "The text shown");
  t.Field("tutorialTextReference", &Tutorial::tutorialTextReference, "The label the text is shown on");
  t.Field("activeObject", &Tutorial::activeObject, "Objects turned on while it runs");
  t.Field("deactiveObject", &Tutorial::deactiveObject, "Objects turned off while it runs");
  t.Field("breakByCallback", &Tutorial::breakByCallback,
      "Completed by a call from the game rather than a tap or swipe");
  t.Field("swipeDirection", &Tutorial::swipeDirection,
      "The swipe that completes it (only the signs count); (0, 0): a tap");
  t.Field("OnTutorialStart", &Tutorial::OnTutorialStart, "Called when the tutorial shows");
  t.Field("OnTutorialEnd", &Tutorial::OnTutorialEnd, "Called when it is completed");
}};

const engine::RegisterComponent<TutorialManager> kTutorialManagerType{"TutorialManager", [](auto& t) {
  t.Field("OnStartTutorialManager", &TutorialManager::OnStartTutorialManager, "Called on the manager's first frame");
  t.Field("tutorial", &TutorialManager::tutorial, "The step tutorials, by index");
  t.Method("StartTutorial", static_cast<void (TutorialManager::*)(std::string)>(&TutorialManager::StartTutorial));
  // The overloads need registered names of their own, hence the "At" for the index form.
  t.Method("StartTutorialAt", static_cast<void (TutorialManager::*)(int)>(&TutorialManager::StartTutorial));
  t.Method("CompleteTutorialByCallback", &TutorialManager::CompleteTutorialByCallback);
  t.Method("ResetTutorial", static_cast<void (TutorialManager::*)(std::string)>(&TutorialManager::ResetTutorial));
  t.Method("ResetTutorialAt", static_cast<void (TutorialManager::*)(int)>(&TutorialManager::ResetTutorial));
  t.Method("ResetAllTutorial", &TutorialManager::ResetAllTutorial);
}};

void SetActive(const std::vector<engine::Ref<engine::SceneObject>>& objects, bool active) {
  for (const engine::Ref<engine::SceneObject>& o : objects) {
    if (o) o->SetActive(active);
  }
}

}  // namespace

// Name "Move" at index 2 gives "TRACE_ID_FOR_COMPLETE_Move(2)". Tutorials with equal names stay
// apart, but renaming or reordering them changes the key, and the saved completion is no longer
// found.
std::string TutorialManager::CompletionKey(const std::string& name, int index) {
  return "TRACE_ID_FOR_COMPLETE_" + name + "(" + std::to_string(index) + ")";
}

void TutorialManager::OnFirstFrame() {
  // Takes the slot without a check, so a later manager replaces an earlier one. The keys are built
  // before the event, whose listeners may start a tutorial.
  Instance = this;
  PreProcess();
  OnStartTutorialManager.Invoke();
}

void TutorialManager::PreProcess() {
  for (int i = 0; i < static_cast<int>(tutorial.size()); ++i) {
    tutorial[i].TRACE_ID_FOR_COMPLETE = CompletionKey(tutorial[i].name, i);
  }
}

// Fills in a key that is asked for before the first frame. The index must already be valid, and
// the returned reference points into the list, so it lasts only while the list is not resized.
const std::string& TutorialManager::KeyOf(int index) {
  Tutorial& t = tutorial[index];
  if (t.TRACE_ID_FOR_COMPLETE.empty()) t.TRACE_ID_FOR_COMPLETE = CompletionKey(t.name, index);
  return t.TRACE_ID_FOR_COMPLETE;
}

bool TutorialManager::IsValidIndex(int index) const {
  return index >= 0 && index < static_cast<int>(tutorial.size());
}

int TutorialManager::IndexOfName(const std::string& name) const {
  for (int i = 0; i < static_cast<int>(tutorial.size()); ++i) {
    if (tutorial[i].name == name) return i;
  }
  // Logged here, so the name forms simply return on -1.
  engine::Log::Error("Invalid Tutorial Name");
  return -1;
}

bool TutorialManager::IsTutorialCompleted(int index) const {
  if (!IsValidIndex(index)) return false;
  const Tutorial& t = tutorial[index];
  // A const method cannot store the key as KeyOf does, so a missing one is built for this call.
  const std::string key = t.TRACE_ID_FOR_COMPLETE.empty() ? CompletionKey(t.name, index) : t.TRACE_ID_FOR_COMPLETE;
  return engine::CurrentSettings().GetInt(key, 0) != 0;
}

// Also true during the initial delay, before anything shows.
bool TutorialManager::IsTutorialRunning() const {
  return m_LifeCycle.Valid() && GetEngine().Routines().IsRunning(m_LifeCycle);
}

void TutorialManager::StartTutorial(std::string name) {
  if (const int index = IndexOfName(name); index >= 0) StartTutorial(index);
}

void TutorialManager::StartTutorial(int index) {
  if (!IsValidIndex(index)) {
    engine::Log::Error("Invalid Tutorial Index");
    return;
  }
  if (engine::CurrentSettings().GetInt(KeyOf(index), 0) != 0) {
    engine::Log::Warning("You have already completed the tutorial, please reset to see it again");
    return;
  }
  // Two life cycles would both act on the one current tutorial: the second request waits its turn
  // with the game, not here.
  if (IsTutorialRunning()) {
    engine::Log::Warning("A tutorial is already running; \"" + tutorial[index].name + "\" was not started");
    return;
  }
  // Set before the routine starts, because the callback check and the swipe test read it to find
  // the current tutorial.
  m_TutorialIndex = index;
  m_LifeCycle = StartRoutine(TutorialLifeCycleController(index));
}

engine::FrameRoutine TutorialManager::TutorialLifeCycleController(int index) {
  // Taps, swipes and completion calls during the delay are dropped, since the trace flag is still
  // down.
  co_await engine::WaitSeconds{tutorial[index].initialDelay};
  // Taken after the delay but kept across the later waits: the tutorial list must not be resized
  // until the routine ends.
  Tutorial& t = tutorial[index];
  // Raised before the start event, so a listener may complete the tutorial at once; the wait loop
  // then ends without waiting a frame.
  m_TraceUserInput = true;
  m_HasTouchDown = false;
  if (t.tutorialTextReference) t.tutorialTextReference->SetText(t.tutorialText);
  // A call from the game takes precedence over any swipe direction. Without it, (0, 0) means a tap
  // and anything else, such as (1, 0), a swipe, so at most one of the two flags is set.
  m_CompleteByTap = !t.breakByCallback && t.swipeDirection == engine::Vec2{};
  m_CompleteBySwipe = !t.breakByCallback && !m_CompleteByTap;
  SetActive(t.activeObject, true);
  SetActive(t.deactiveObject, false);
  t.OnTutorialStart.Invoke();
  while (m_TraceUserInput) co_await engine::EndOfFrame{};
  // Sets fixed states rather than restoring earlier ones: an object in deactiveObject ends up on
  // even if it was off before the tutorial.
  SetActive(t.activeObject, false);
  SetActive(t.deactiveObject, true);
  // Stored only once the tutorial is finished, so one cut short by quitting can be started again.
  engine::CurrentSettings().SetInt(KeyOf(index), 1);
  // Ended before its end event runs, so that the event may start the next tutorial.
  m_LifeCycle = {};
  t.OnTutorialEnd.Invoke();
}

void TutorialManager::CompleteTutorialByCallback(int t_PassedIndex) {
  // A call for another tutorial, or one made before this one shows, is ignored and not kept for
  // later.
  if (!m_TraceUserInput || t_PassedIndex != m_TutorialIndex || !IsValidIndex(t_PassedIndex)) return;
  if (!tutorial[t_PassedIndex].breakByCallback) return;
  engine::Log::Info("Breaked By Callback");
  m_TraceUserInput = false;
}

void TutorialManager::ResetTutorial(std::string name) {
  if (const int index = IndexOfName(name); index >= 0) ResetTutorial(index);
}

void TutorialManager::ResetTutorial(int index) {
  if (!IsValidIndex(index)) {
    engine::Log::Error("Invalid Tutorial Index");
    return;
  }
  // Clears the saved mark only. A tutorial that is running carries on and marks itself completed
  // at its end.
  engine::CurrentSettings().SetInt(KeyOf(index), 0);
}

void TutorialManager::ResetAllTutorial() {
  for (int i = 0; i < static_cast<int>(tutorial.size()); ++i) {
    // Rebuilt rather than reused, so it also works before the first frame and follows a name
    // changed since.
    tutorial[i].TRACE_ID_FOR_COMPLETE = CompletionKey(tutorial[i].name, i);
    engine::CurrentSettings().SetInt(tutorial[i].TRACE_ID_FOR_COMPLETE, 0);
  }
}

void TutorialManager::TraceUserInput() {
  if (!m_TraceUserInput) return;
  const engine::Input* input = GetEngine().Service<engine::Input>();
  if (!input || input->TouchCount() == 0) return;
  // Only the first touch in the list counts, and the count check above keeps this access in range.
  // Phases between start and lift are ignored.
  const engine::TouchPhase phase = input->Touches()[0].phase;
  if (phase == engine::TouchPhase::Began) {
    OnUserTouchDown();
  } else if (phase == engine::TouchPhase::Ended) {
    OnUserTouchUp();
  }
}

// Leaves `out` untouched when it returns false.
bool TutorialManager::TouchInWorld(engine::Vec2& out) const {
  const engine::Camera* camera = engine::Camera::Main(GetEngine());
  if (!camera) {
    engine::Log::Warning("A swipe tutorial needs a main camera; the touch was ignored");
    return false;
  }
  const engine::Input* input = GetEngine().Service<engine::Input>();
  if (!input || input->TouchCount() == 0) return false;
  const engine::Vec2 screen = input->Touches()[0].position;
  // At depth 0 a perspective camera maps every screen point to its own position, so no swipe
  // would ever measure: it measures on the plane where its view is as tall as its orthographic
  // size says, the same share of the screen per world unit as an orthographic camera of that size.
  const float depth = camera->orthographic
                          ? 0.0f
                          : camera->orthographicSize / std::tan(camera->fieldOfView * 0.5f * engine::math::kDegToRad);
  // With an orthographic size of 5 and a 60 degree field of view, the depth is 5 / tan(30°), about
  // 8.66, where the view reaches 5 units above and below its centre.
  const engine::Vec3 world = camera->ScreenToWorldPoint({screen.x, screen.y, depth});
  out = {world.x, world.y};
  return true;
}

void TutorialManager::OnUserTouchDown() {
  if (m_CompleteByTap) {
    engine::Log::Info("Complete By Tap");
    // A tap completes on the press; the lift is not awaited.
    m_TraceUserInput = false;
  } else if (m_CompleteBySwipe) {
    // If the position cannot be found this stays false, and the coming lift is ignored.
    m_HasTouchDown = TouchInWorld(m_TouchPositionDown);
  }
}

void TutorialManager::OnUserTouchUp() {
  // Without a start seen while this tutorial waits, a lift measures nothing.
  if (!m_CompleteBySwipe || !m_HasTouchDown) return;
  if (!TouchInWorld(m_TouchPositionUp)) return;
  const engine::Vec2 d = m_TouchPositionUp - m_TouchPositionDown;
  const engine::Vec2 s = tutorial[m_TutorialIndex].swipeDirection;
  // An axis with sign 0 is not tested: (1, 0) needs enough movement to the right and accepts any
  // vertical drift, while (-1, 1) needs enough movement both left and up.
  const bool across = s.x == 0.0f || (s.x > 0.0f ? d.x >= kSwipeAcross : d.x <= -kSwipeAcross);
  const bool upOrDown = s.y == 0.0f || (s.y > 0.0f ? d.y >= kSwipeUpOrDown : d.y <= -kSwipeUpOrDown);
  // A swipe that is too short or goes the wrong way leaves the flag up, so the player can try
  // again.
  if (across && upOrDown) m_TraceUserInput = false;
}

}  // namespace com::orvane::gameplay
