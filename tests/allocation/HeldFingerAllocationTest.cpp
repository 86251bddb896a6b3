// Counts heap allocations while a finger is held and dragged in touch look. This binary replaces
// the global operator new with a counting one (CountingNew.cpp), so it holds only tests that count.

#include <gtest/gtest.h>

#include "bench/AllocationCount.h"

#include "engine/callback/Callback.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedTouchSource.h"
#include "engine/math/MathUtil.h"
#include "game/InputSystemForPlayer.h"
#include "game/TouchGM.h"

namespace {

TEST(HeldFingerAllocation, DraggingAHeldFingerInTouchLookAllocatesNothing) {
  engine::Engine engine;
  engine::Input& input = engine::Input::Install(engine);
  input.SetScreenSize(1080, 2400);
  engine::ScriptedTouchSource& script = input.UseSource<engine::ScriptedTouchSource>();
  engine.BeginBatch();
  engine.CreateObject("touch").AddComponent<TouchGM>();
  engine::SceneObject& camera = engine.CreateObject("camera");
  auto& look = engine.CreateObject("look").AddComponent<InputSystemForPlayer>();
  look.cameraTransformReference = &camera.Node();
  look.lookAtVelocity = 6.0f;
  look.horizontalLookingArea.ConstantValue = {-45.0f, 45.0f};
  look.verticalLookingArea.ConstantValue = {-30.0f, 30.0f};
  engine.EndBatch();
  look.ActivateTouch();

  // Down on frame 2, then a slow drag to the right, held still for a while, and a release.
  script.Drag(2, 100, {400, 1000}, {600, 1000}).Release(200);
  engine.RunFrames(10);  // the touch went down and its callbacks ran once
  const long long before = g_allocations.load();
  engine.RunFrames(180);  // moved and held
  const long long during = g_allocations.load() - before;
  EXPECT_EQ(during, 0);
  // The look did follow the finger, so the callbacks were really called.
  EXPECT_GT(engine::math::WrapAngle180(camera.Node().LocalEulerAngles().y), 1.0f);
}

struct Target final : engine::ComponentOf<Target> {
  int calls = 0;
  void Hit() { ++calls; }
};

// Bound methods and free functions are called through the callback itself: making, copying and
// calling one never goes to the heap (a game hands one over on every punch).
TEST(CallbackAllocation, BoundMethodsAndFunctionsAreMadeCopiedAndCalledWithoutTheHeap) {
  engine::Engine engine;
  Target& target = engine.CreateObject("t").AddComponent<Target>();
  const long long before = g_allocations.load();
  engine::Callback<> bound = engine::Callback<>::Bind(&target, &Target::Hit);
  const engine::Callback<> copy = bound;
  copy();
  bound();
  static int freeCalls = 0;
  const engine::Callback<> function = +[] { ++freeCalls; };
  engine::Callback<> functionCopy = function;
  functionCopy();
  EXPECT_EQ(g_allocations.load() - before, 0);
  EXPECT_EQ(target.calls, 2);
  EXPECT_EQ(freeCalls, 1);
  EXPECT_EQ(copy, bound);
}

}  // namespace
