// Counts heap allocations while a finger is held and dragged in touch look. This binary replaces
// the global operator new with a counting one (CountingNew.cpp), so it holds only tests that count.

#include <gtest/gtest.h>

#include "bench/AllocationCount.h"

#include "engine/callback/Callback.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedTouchSource.h"
#include "engine/math/MathUtil.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UiSystem.h"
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

// Follows the finger that pressed it, as a dragged card does.
struct DraggedCard final : engine::ComponentOf<DraggedCard>, engine::PointerHandler {
  int drags = 0;
  void OnDrag(const engine::PointerEvent& e) override {
    ++drags;
    Node().SetPosition({e.position.x, e.position.y, 0.0f});
  }
};

// The UI's list is laid out twice a frame and hit-tested; a finger held and dragged on an element
// is delivered to it every frame. None of it goes to the heap once the list is made.
TEST(HeldFingerAllocation, AFingerHeldAndDraggedOnTheUiAllocatesNothing) {
  engine::Engine engine;
  engine::Input& input = engine::Input::Install(engine);
  input.SetScreenSize(1080, 2400);
  engine::UiSystem& ui = engine::UiSystem::Install(engine);
  engine::ScriptedTouchSource& script = input.UseSource<engine::ScriptedTouchSource>();
  engine.BeginBatch();
  engine::SceneObject& canvas = engine.CreateObject("canvas");
  canvas.AddComponent<engine::UICanvas>();
  engine::SceneObject* parent = &canvas;
  for (int i = 0; i < 6; ++i) {  // a nested panel of a few levels, each drawn
    engine::SceneObject& panel = engine.CreateObject("panel", &parent->Node());
    panel.AddComponent<engine::UIRect>().Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20});
    panel.AddComponent<engine::UIImage>();
    panel.AddComponent<engine::UILabel>().text = "Panel";
    parent = &panel;
  }
  engine::SceneObject& card = engine.CreateObject("card", &parent->Node());
  card.AddComponent<engine::UIRect>().Set({0, 0}, {0, 0}, {0.5f, 0.5f}, {400, 1000}, {200, 200});
  card.AddComponent<engine::UIImage>();
  DraggedCard& dragged = card.AddComponent<DraggedCard>();
  engine.EndBatch();

  script.Drag(2, 100, {400, 1000}, {700, 1400}).Release(200);
  engine.RunFrames(10);  // the list made, the touch gone down on the card
  const long long before = g_allocations.load();
  const uint64_t walks = ui.Items().Walks();
  engine.RunFrames(180);  // dragged, then held
  EXPECT_EQ(g_allocations.load() - before, 0);
  EXPECT_EQ(ui.Items().Walks(), walks);
  EXPECT_GT(dragged.drags, 90) << "the finger really dragged the card";
  EXPECT_EQ(ui.HitTest({700, 1400}), &card);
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
