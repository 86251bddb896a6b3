/*
 * Runs the touch controller in an engine, one frame at a time, on touches the test chooses. Each
 * frame the input polls the touch source, the controller hands the touches to its subscriber
 * lists, and a recorder component turns each call into text for the test to compare. The tests
 * cover the choice of list by phase, switching on and off, lists changed from inside a callback,
 * duplicate entries and the single shared instance. A controller delivers nothing until it is
 * enabled, so a test subscribes and enables before it expects calls.
 */
#include "gameplay_service/GlobalTouchController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedTouchSource.h"

namespace com::orvane::gameplay::service {
namespace {

using engine::Touch;
using engine::TouchPhase;

// Hands the input a fixed list of touches for the next frame.
struct FrameTouches final : engine::TouchSource {
  std::vector<Touch> next;
  // The list is copied, not used up: the same touches are reported again in each further frame
  // until next is changed.
  void Poll(uint64_t, std::vector<Touch>& out) override { out = next; }
};

Touch At(TouchPhase phase, float x, float y, int finger = 0) {
  Touch t;
  t.index = finger;
  t.phase = phase;
  t.position = {x, y};
  return t;
}

// Writes each call as "<list> <index> (x,y,z)".
struct Recorder final : engine::ComponentOf<Recorder> {
  std::vector<std::string> calls;
  // The casts drop any fraction, so the tests use whole coordinates to get exact text.
  void Note(const char* list, engine::Vec3 p, int i) {
    calls.push_back(std::string(list) + " " + std::to_string(i) + " (" + std::to_string(static_cast<int>(p.x)) + "," +
                    std::to_string(static_cast<int>(p.y)) + "," + std::to_string(static_cast<int>(p.z)) + ")");
  }
  void Down(engine::Vec3 p, int i) { Note("down", p, i); }
  void Held(engine::Vec3 p, int i) { Note("held", p, i); }
  void Up(engine::Vec3 p, int i) { Note("up", p, i); }
};

struct Rig {
  engine::Engine engine;
  FrameTouches touches;
  // Members are built in declaration order, so engine must stay above the two components it
  // creates, and recorder above the callbacks that bind its address.
  GlobalTouchController& controller = engine.CreateObject("Touch").AddComponent<GlobalTouchController>();
  Recorder& recorder = engine.CreateObject("Recorder").AddComponent<Recorder>();
  TouchCallbackList::Callback down = TouchCallbackList::Callback::Bind(&recorder, &Recorder::Down);
  TouchCallbackList::Callback held = TouchCallbackList::Callback::Bind(&recorder, &Recorder::Held);
  TouchCallbackList::Callback up = TouchCallbackList::Callback::Bind(&recorder, &Recorder::Up);

  Rig() { engine::Input::Install(engine).SetSource(&touches); }
  void SubscribeAll() {
    controller.OnTouchDown.Add(down);
    controller.OnTouch.Add(held);
    controller.OnTouchUp.Add(up);
  }
  // Clears the old calls before the frame, so the result holds only what this one frame caused.
  std::vector<std::string> Frame(std::vector<Touch> list) {
    touches.next = std::move(list);
    recorder.calls.clear();
    engine.RunFrame();
    return recorder.calls;
  }
};

using Calls = std::vector<std::string>;

TEST(GlobalTouchController, EachPhaseGoesToItsListWithThePositionAndTheFramesIndex) {
  struct Case {
    TouchPhase phase;
    const char* list;
  };
  const Case cases[] = {{TouchPhase::Began, "down"},
                        {TouchPhase::Moved, "held"},
                        {TouchPhase::Stationary, "held"},
                        {TouchPhase::Ended, "up"},
                        {TouchPhase::Canceled, "up"}};
  Rig rig;
  rig.SubscribeAll();
  rig.controller.EnableTouchController();
  // The stationary touch in front pushes the tested one to place 1. Its finger id is 3, so a
  // controller that passed on the id would give "held 7" and then 3 instead of 0 and 1.
  for (const Case& c : cases) {
    // Index is the place in this frame's list, not the finger's id.
    EXPECT_EQ(rig.Frame({At(TouchPhase::Stationary, 1, 2, 7), At(c.phase, 30, 40, 3)}),
              (Calls{"held 0 (1,2,0)", std::string(c.list) + " 1 (30,40,0)"}));
  }
  EXPECT_EQ(rig.Frame({At(TouchPhase::Began, 5, 6, 0), At(TouchPhase::Began, 7, 8, 1)}),
            (Calls{"down 0 (5,6,0)", "down 1 (7,8,0)"}))
      << "two fingers down in one frame";
  EXPECT_EQ(rig.Frame({}), Calls{});
}

TEST(GlobalTouchController, ItStartsOffAndDisablingKeepsOrDropsTheSubscriptions) {
  Rig rig;
  rig.SubscribeAll();
  EXPECT_FALSE(rig.controller.IsTouchControllerEnabled());
  // All three lists have a subscriber here, so the silence comes from the controller being off.
  EXPECT_EQ(rig.Frame({At(TouchPhase::Began, 1, 1)}), Calls{});
  rig.controller.EnableTouchController();
  EXPECT_EQ(rig.Frame({At(TouchPhase::Moved, 1, 1)}), Calls{"held 0 (1,1,0)"});
  // With false the lists stay filled: enabling again is enough for the Ended touch below to reach
  // its subscriber.
  rig.controller.DisableTouchController(false);
  EXPECT_EQ(rig.Frame({At(TouchPhase::Moved, 1, 1)}), Calls{});
  rig.controller.EnableTouchController();
  EXPECT_EQ(rig.Frame({At(TouchPhase::Ended, 1, 1)}), Calls{"up 0 (1,1,0)"});
  // With true the three lists are emptied, so the Began touch after the next enable finds nobody.
  rig.controller.DisableTouchController(true);
  rig.controller.EnableTouchController();
  EXPECT_EQ(rig.Frame({At(TouchPhase::Began, 1, 1)}), Calls{});
  EXPECT_EQ(rig.controller.OnTouchDown.Count() + rig.controller.OnTouch.Count() + rig.controller.OnTouchUp.Count(), 0u);
}

// Removes itself from the down list on its first call.
struct OneShot final : engine::ComponentOf<OneShot> {
  // Must be set before the first touch, as Once uses it without a check.
  GlobalTouchController* controller = nullptr;
  int calls = 0;
  void Once(engine::Vec3, int) {
    ++calls;
    // This binds a new callback value. Removal still finds the entry, because callbacks with the
    // same object and method compare equal.
    controller->OnTouchDown.Remove(TouchCallbackList::Callback::Bind(this, &OneShot::Once));
  }
};

TEST(GlobalTouchController, ACallbackThatRemovesItselfDuringDispatchMissesTheFramesLaterTouches) {
  Rig rig;
  OneShot& once = rig.engine.CreateObject("Once").AddComponent<OneShot>();
  once.controller = &rig.controller;
  // The self-removing entry goes in front of the recorder's, so its removal shifts the entry that
  // is due next. A dispatch walking the live list by position would skip the recorder for the
  // first touch.
  rig.controller.OnTouchDown.Add(TouchCallbackList::Callback::Bind(&once, &OneShot::Once));
  rig.controller.OnTouchDown.Add(rig.down);
  rig.controller.EnableTouchController();
  EXPECT_EQ(rig.Frame({At(TouchPhase::Began, 1, 1, 0), At(TouchPhase::Began, 2, 2, 1)}),
            (Calls{"down 0 (1,1,0)", "down 1 (2,2,0)"}))
      << "the entry after it still runs";
  EXPECT_EQ(once.calls, 1);
  rig.Frame({At(TouchPhase::Began, 3, 3)});
  EXPECT_EQ(once.calls, 1);
  EXPECT_EQ(rig.controller.OnTouchDown.Count(), 1u);
}

TEST(GlobalTouchController, ListsKeepDuplicatesInOrderAndARemovalTakesTheLastEqualEntry) {
  Rig rig;
  rig.controller.OnTouchDown.Add(rig.down);
  rig.controller.OnTouchDown.Add(rig.up);
  rig.controller.OnTouchDown.Add(rig.down);
  rig.controller.EnableTouchController();
  EXPECT_EQ(rig.Frame({At(TouchPhase::Began, 1, 1)}), (Calls{"down 0 (1,1,0)", "up 0 (1,1,0)", "down 0 (1,1,0)"}));
  // The list is down, up, down. Taking the last equal entry leaves down, up; taking the first
  // would leave up, down, and the next frame's text would differ.
  EXPECT_TRUE(rig.controller.OnTouchDown.Remove(rig.down));
  EXPECT_EQ(rig.Frame({At(TouchPhase::Began, 1, 1)}), (Calls{"down 0 (1,1,0)", "up 0 (1,1,0)"}));
  EXPECT_TRUE(rig.controller.OnTouchDown.Remove(rig.down));
  // Both down entries are gone and only the up callback is left, so there is nothing equal to
  // remove.
  EXPECT_FALSE(rig.controller.OnTouchDown.Remove(rig.down));
  // A subscriber that is destroyed drops out.
  rig.engine.Destroy(rig.recorder.Object());
  rig.engine.RunFrame();
  // Frame cannot be used here, because it clears and reads the recorder, which has been destroyed.
  // The touches are set and the frame run by hand.
  rig.touches.next = {At(TouchPhase::Began, 1, 1)};
  rig.engine.RunFrame();
  EXPECT_EQ(rig.controller.OnTouchDown.Count(), 0u);
}

TEST(GlobalTouchController, AnAdditionWaitsForTheNextTouchAndSwitchingOffEndsTheFrame) {
  Rig rig;
  // Add swaps itself for the recorder's callback while the down list is being dispatched.
  struct Adder final : engine::ComponentOf<Adder> {
    Rig* rig = nullptr;
    void Add(engine::Vec3, int) {
      rig->controller.OnTouchDown.Add(rig->down);
      rig->controller.OnTouchDown.Remove(TouchCallbackList::Callback::Bind(this, &Adder::Add));
    }
    void Off(engine::Vec3, int) { rig->controller.DisableTouchController(false); }
  };
  Adder& adder = rig.engine.CreateObject("Adder").AddComponent<Adder>();
  adder.rig = &rig;
  rig.controller.OnTouchDown.Add(TouchCallbackList::Callback::Bind(&adder, &Adder::Add));
  rig.controller.EnableTouchController();
  // The first touch runs only Add, since the entry it appends is not part of that touch's pass.
  // The second touch reads the new list, which holds just the recorder, hence the single call with
  // index 1.
  EXPECT_EQ(rig.Frame({At(TouchPhase::Began, 1, 1, 0), At(TouchPhase::Began, 2, 2, 1)}), Calls{"down 1 (2,2,0)"})
      << "read afresh for each touch";

  rig.controller.OnTouchUp.Add(TouchCallbackList::Callback::Bind(&adder, &Adder::Off));
  rig.controller.OnTouchUp.Add(rig.up);
  // Off runs first, yet the recorder's entry still gets touch 0, as the pass for a touch is
  // completed. Touch 1 is dropped although the down list still has a subscriber.
  EXPECT_EQ(rig.Frame({At(TouchPhase::Ended, 1, 1, 0), At(TouchPhase::Began, 2, 2, 1)}), Calls{"up 0 (1,1,0)"});
  EXPECT_FALSE(rig.controller.IsTouchControllerEnabled());
}

TEST(GlobalTouchController, TheFirstInstanceSurvivesAndALaterCopyRemovesItself) {
  Rig rig;
  EXPECT_EQ(GlobalTouchController::Instance.Get(), &rig.controller);
  EXPECT_TRUE(rig.controller.Object().SurvivesSceneLoads());
  engine::SceneObject& other = rig.engine.CreateObject("Touch 2");
  other.AddComponent<GlobalTouchController>();
  // The later copy marks its whole object for destruction while it is being added; no frame has to
  // run first.
  EXPECT_TRUE(other.IsDestroyPending());
  EXPECT_EQ(GlobalTouchController::Instance.Get(), &rig.controller);
}

}  // namespace
}  // namespace com::orvane::gameplay::service
