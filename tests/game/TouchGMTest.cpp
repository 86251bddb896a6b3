/*
 * Feeds scripted touches through the input system and records which of the three listener lists
 * the controller calls. TouchRig builds engine, input, script, controller and recorder, and binds
 * one recorder method to each list; a test then scripts touches, runs frames and compares the
 * recorded strings. The controller's running state and its lists are separate: one decides whether
 * touches are dispatched, the other who hears them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedTouchSource.h"
#include "game/TouchGM.h"

namespace {

using engine::TouchPhase;

// Records which list was called, with what position.
struct Recorder final : engine::ComponentOf<Recorder> {
  std::vector<std::string> calls;
  void Down(engine::Vec3 p) { Record("down", p); }
  void Held(engine::Vec3 p) { Record("held", p); }
  void Up(engine::Vec3 p) { Record("up", p); }
  void Record(const char* what, engine::Vec3 p) {
    // The casts drop the fraction, so that calls compare as plain text such as "down 10,20,0".
    calls.push_back(std::string(what) + " " + std::to_string(static_cast<int>(p.x)) + "," +
                    std::to_string(static_cast<int>(p.y)) + "," + std::to_string(static_cast<int>(p.z)));
  }
};

struct TouchRig {
  engine::Engine engine;
  // Members initialize in the order they are declared: input needs engine, and script needs input.
  engine::Input& input = engine::Input::Install(engine);
  engine::ScriptedTouchSource& script = input.UseSource<engine::ScriptedTouchSource>();
  TouchGM* touch = nullptr;
  Recorder* recorder = nullptr;

  explicit TouchRig(bool onAwake) {
    // The batch keeps the flag assignment ahead of the component's awake step, which depends on
    // it.
    engine.BeginBatch();
    touch = &engine.CreateObject("touch").AddComponent<TouchGM>();
    touch->enableTouchControllerOnAwake = onAwake;
    recorder = &engine.CreateObject("recorder").AddComponent<Recorder>();
    engine.EndBatch();
    touch->OnTouchDown.Add(engine::Callback<engine::Vec3>::Bind(recorder, &Recorder::Down));
    touch->OnTouch.Add(engine::Callback<engine::Vec3>::Bind(recorder, &Recorder::Held));
    touch->OnTouchUp.Add(engine::Callback<engine::Vec3>::Bind(recorder, &Recorder::Up));
  }
};

engine::Touch At(int index, TouchPhase phase, float x, float y) { return {index, phase, {x, y}, {}}; }

TEST(TouchGM, DispatchesTheFirstTouchByPhase) {
  struct Case {
    TouchPhase phase;
    const char* call;
  };
  for (const Case c : {Case{TouchPhase::Began, "down 10,20,0"}, Case{TouchPhase::Moved, "held 10,20,0"},
                       Case{TouchPhase::Stationary, "held 10,20,0"}, Case{TouchPhase::Ended, "up 10,20,0"},
                       Case{TouchPhase::Canceled, "up 10,20,0"}}) {
    TouchRig rig(true);
    // A second finger in another phase must not be dispatched.
    rig.script.SetFrame(1, {At(4, c.phase, 10, 20), At(7, TouchPhase::Began, 900, 900)});
    rig.engine.RunFrame();
    EXPECT_EQ(rig.recorder->calls, std::vector<std::string>{c.call}) << static_cast<int>(c.phase);
  }
}

TEST(TouchGM, DispatchesOnlyWhileRunning) {
  TouchRig rig(false);
  EXPECT_FALSE(rig.touch->IsTouchControllerRunning());
  rig.script.Press(1, {5, 5});
  rig.engine.RunFrame();
  EXPECT_TRUE(rig.recorder->calls.empty());

  rig.touch->EnableTouchController();
  // The press was made while dispatch was off, so its Began phase is gone and the resting finger
  // is reported as held, not down.
  rig.engine.RunFrame();  // finger resting
  EXPECT_EQ(rig.recorder->calls, std::vector<std::string>{"held 5,5,0"});

  rig.touch->DisableTouchController(false);
  rig.script.Release(3);
  // The release happens with dispatch off, so no up call is added to the one recorded.
  rig.engine.RunFrame();
  EXPECT_EQ(rig.recorder->calls.size(), 1u);

  // Disabling with a reset empties the lists: enabling again calls nobody.
  rig.touch->DisableTouchController(true);
  rig.touch->EnableTouchController();
  rig.script.Press(4, {6, 6});
  rig.engine.RunFrame();
  EXPECT_EQ(rig.recorder->calls.size(), 1u);
  EXPECT_EQ(rig.touch->OnTouchDown.Count(), 0u);
}

TEST(TouchGM, NoTouchNoCall) {
  TouchRig rig(true);
  rig.engine.RunFrames(3);
  EXPECT_TRUE(rig.recorder->calls.empty());
}

}  // namespace
