/*
 * Scripts touches by frame number against a real engine and checks whether a UI element follows
 * them. Each test builds its own rig, queues its touches, then runs frames before reading the drag
 * flag and the rectangle's screen centre. A press must land on the element to start a drag.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedTouchSource.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UiSystem.h"
#include "game/UIElementDragger.h"

namespace {

struct DragRig {
  // Declared first because the members below are initialised from it in order.
  engine::Engine engine;
  engine::Input& input = engine::Input::Install(engine);
  engine::UiSystem& ui = engine::UiSystem::Install(engine);
  engine::ScriptedTouchSource& touches = input.UseSource<engine::ScriptedTouchSource>();
  engine::SceneObject* element = nullptr;
  UIElementDragger* dragger = nullptr;

  DragRig() {
    engine::SceneObject& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<engine::UICanvas>();
    element = &engine.CreateObject("Sticker", &canvas.Node());
    element->AddComponent<engine::UIRect>().Set({0, 0}, {0, 0}, {0.5f, 0.5f}, {200, 300}, {100, 100});
    element->AddComponent<engine::UIImage>();
    dragger = &element->AddComponent<UIElementDragger>();
  }
  engine::Vec2 Centre() const { return element->GetComponent<engine::UIRect>()->ScreenRect().Center(); }
};

TEST(UIElementDragger, FollowsAFingerThatPressedOnIt) {
  DragRig rig;
  rig.touches.Drag(1, 4, {200, 300}, {400, 700});
  rig.engine.RunFrames(4);
  EXPECT_TRUE(rig.dragger->IsDragging());
  // The drag flag is checked after frame 4, the final position one frame later.
  rig.engine.RunFrame();
  EXPECT_NEAR(rig.Centre().x, 400.0f, 1e-3f);
  EXPECT_NEAR(rig.Centre().y, 700.0f, 1e-3f);

  rig.touches.Release(6);
  rig.touches.Press(8, {900, 900}).MoveTo(9, {950, 1000});
  // Five frames have run already, so these are frames 6 to 10, covering the release, the press at
  // 8 and the move at 9.
  rig.engine.RunFrames(5);
  EXPECT_FALSE(rig.dragger->IsDragging());
  EXPECT_NEAR(rig.Centre().x, 400.0f, 1e-3f);
}

TEST(UIElementDragger, AFingerDownElsewhereLeavesItInPlace) {
  DragRig rig;
  rig.touches.Drag(1, 4, {600, 600}, {200, 300});
  rig.engine.RunFrames(6);
  EXPECT_FALSE(rig.dragger->IsDragging());
  EXPECT_NEAR(rig.Centre().x, 200.0f, 1e-3f);
  EXPECT_NEAR(rig.Centre().y, 300.0f, 1e-3f);
}

}  // namespace
