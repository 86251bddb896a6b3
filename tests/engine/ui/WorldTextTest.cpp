/*
 * Tests that one pair of calls, PlaceLabel and LabelPosition, serves both labels in the world and
 * labels on a canvas. TextScene makes a template of each kind. A test clones one under a parent,
 * places the clone, runs a frame and finds its entry in the draw list. A world label is then
 * expected where the camera projects its node, a screen label at its offset in the parent's
 * rectangle.
 */
#include "engine/ui/WorldText.h"

#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/camera/Camera.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/WorldSpaceUI.h"

namespace engine {
namespace {

// A camera looking down +z at the plane z = 0, a world node for texts and a label template of each
// kind.
struct TextScene : test::UiTestScene {
  Camera& camera = engine.CreateObject("camera").AddComponent<Camera>();
  SceneObject& world = engine.CreateObject("texts");
  SceneObject& worldTemplate = MakeTemplate("WorldLabel", true);
  SceneObject& screenTemplate = MakeTemplate("ScreenLabel", false);

  TextScene() {
    input.SetScreenSize(800, 600);
    camera.Object().SetTag("MainCamera");
    camera.Node().SetPosition({0, 0, -10});
    // Off the origin, so that a place in the parent and a place in the world give different
    // numbers.
    world.Node().SetPosition({1, 0, 0});
  }
  // Both kinds get the same rectangle and label, and only the world kind gets the two extra
  // components. The object is marked as a template before the batch ends.
  SceneObject& MakeTemplate(const char* name, bool inWorld) {
    engine.BeginBatch();
    SceneObject& o = engine.CreateObject(name);
    if (inWorld) {
      o.AddComponent<WorldSpaceUI>();
      o.AddComponent<WorldText>();
    }
    o.AddComponent<UIRect>().sizeDelta = {120, 40};
    o.AddComponent<UILabel>().text = "+25 $";
    o.MarkAsTemplate();
    engine.EndBatch();
    return o;
  }
  // Gives null when the label is not drawn. The pointer leads into the draw list, so it has to be
  // fetched again after each frame.
  const UiDrawItem* DrawnLabel(const SceneObject& o) const {
    for (const UiDrawItem& item : ui.DrawList()) {
      if (item.object == &o && item.kind == UiItemKind::Label) return &item;
    }
    return nullptr;
  }
};

TEST(WorldText, ItsAnchoredPositionIsItsPlaceInTheParentAndItIsDrawnWhereTheCameraSeesIt) {
  TextScene s;
  SceneObject& text = s.engine.Clone(s.worldTemplate, &s.world.Node());
  PlaceLabel(text, {2.0f, 3.0f});
  EXPECT_EQ(LabelPosition(text), (Vec2{2.0f, 3.0f}));
  // The parent stands at x = 1, so (2, 3) in it is (3, 3, 0) in the world.
  EXPECT_EQ(text.Node().Position(), (Vec3{3.0f, 3.0f, 0.0f}));
  ASSERT_NE(text.GetComponent<WorldText>()->Label(), nullptr);
  s.engine.RunFrame();
  const UiDrawItem* item = s.DrawnLabel(text);
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->worldSpace);
  const Vec3 expected = s.camera.WorldToScreenPoint({3.0f, 3.0f, 0.0f});
  EXPECT_NEAR(item->screenRect.Center().x, expected.x, 1e-3f);
  EXPECT_NEAR(item->screenRect.Center().y, expected.y, 1e-3f);
  // Moving it moves the drawn text; it takes no touches.
  PlaceLabel(text, Vec2::Lerp(LabelPosition(text), {2.0f, 4.0f}, 0.5f));
  // Halfway from (2, 3) to (2, 4) is (2, 3.5), which is (3, 3.5, 0) in the world.
  s.engine.RunFrame();
  EXPECT_NEAR(s.DrawnLabel(text)->screenRect.Center().y, s.camera.WorldToScreenPoint({3.0f, 3.5f, 0.0f}).y, 1e-3f);
  EXPECT_EQ(s.ui.HitTest(s.DrawnLabel(text)->screenRect.Center()), nullptr);
}

TEST(WorldText, AScreenLabelClonedUnderAParentIsPlacedByItsAnchoredPosition) {
  TextScene s;
  SceneObject& panel = s.Box("panel", {400, 300}, {200, 200});
  for (Vec2 at : {Vec2{0, 0}, Vec2{30, -40}}) {
    SceneObject& text = s.engine.Clone(s.screenTemplate, &panel.Node());
    PlaceLabel(text, at);
    EXPECT_EQ(LabelPosition(text), at);
    s.engine.RunFrame();
    const UiDrawItem* item = s.DrawnLabel(text);
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->worldSpace);
    // A zero position means the panel's centre, (400, 300), so (30, -40) is expected at (430,
    // 260).
    EXPECT_NEAR(item->screenRect.Center().x, 400 + at.x, 1e-3f);
    EXPECT_NEAR(item->screenRect.Center().y, 300 + at.y, 1e-3f);
  }
}

}  // namespace
}  // namespace engine
