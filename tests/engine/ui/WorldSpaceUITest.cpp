/*
 * Tests elements that hang on a world object and are drawn where the camera sees them. BarScene
 * builds an enemy, a bar on its node and a fill stretched over the bar, so the fill's rectangle
 * shows where the bar landed and how large it is. Each test changes the scene, runs a frame so
 * that the bar is projected anew, then reads the rectangle or whether it is shown.
 */
#include "engine/ui/WorldSpaceUI.h"

#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/camera/Camera.h"
#include "engine/ui/UIImage.h"

namespace engine {
namespace {

// An enemy with a health bar floating over its head.
struct BarScene : test::UiTestScene {
  // The order of these members matters, because the bar is created under the enemy's node and the
  // fill under the bar's.
  Camera& camera = engine.CreateObject("camera").AddComponent<Camera>();
  SceneObject& enemy = engine.CreateObject("enemy");
  SceneObject& bar = engine.CreateObject("hp", &enemy.Node());
  WorldSpaceUI& floating = bar.AddComponent<WorldSpaceUI>();
  SceneObject& fill = engine.CreateObject("fill", &bar.Node());
  BarScene() {
    camera.Object().SetTag("MainCamera");
    enemy.Node().SetPosition({0, 1, 5});
    floating.offset = {0, 0.5f, 0};
    bar.AddComponent<UIRect>().sizeDelta = {100, 20};
    // Anchored to all four sides with no margin, so its rectangle equals the bar's 100 x 20.
    fill.AddComponent<UIRect>().Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    fill.AddComponent<UIImage>().fillAmount = 0.5f;
  }
};

TEST(WorldSpaceUI, SitsOverItsTargetWhereTheMainCameraSeesIt) {
  BarScene s;
  s.engine.RunFrame();
  // The enemy's height of 1 plus the offset of 0.5 gives the projected point at y = 1.5.
  const Vec3 expected = s.camera.WorldToScreenPoint({0, 1.5f, 5});
  const PixelRect r = s.fill.GetComponent<UIRect>()->ScreenRect();
  EXPECT_NEAR(r.Center().x, expected.x, 1e-3f);
  EXPECT_NEAR(r.Center().y, expected.y, 1e-3f);
  EXPECT_NEAR(r.Width(), 100, 1e-3f);
  EXPECT_NEAR(r.Height(), 20, 1e-3f);
  EXPECT_EQ(s.fill.Node().Position(), (Vec3{0, 1, 5}));  // the bar's nodes stay in the world

  s.enemy.Node().SetPosition({1, 1, 5});
  s.engine.RunFrame();
  EXPECT_NEAR(s.fill.GetComponent<UIRect>()->ScreenRect().Center().x, s.camera.WorldToScreenPoint({1, 1.5f, 5}).x, 1e-3f);
}

TEST(WorldSpaceUI, HiddenBehindTheCamera) {
  BarScene s;
  // Half a turn about y leaves the enemy, at z = 5, behind the camera.
  s.camera.Node().SetEulerAngles({0, 180, 0});
  s.engine.RunFrame();
  EXPECT_FALSE(s.floating.IsShown());
  // Hiding the bar hides the elements below it too, and they leave the draw list.
  EXPECT_FALSE(s.fill.GetComponent<UIRect>()->IsShown());
  for (const UiDrawItem& item : s.ui.DrawList()) EXPECT_NE(item.object, &s.fill);
  s.camera.Node().SetEulerAngles({0, 0, 0});
  s.engine.RunFrame();
  EXPECT_TRUE(s.fill.GetComponent<UIRect>()->IsShown());
}

TEST(WorldSpaceUI, WithAReferenceDistanceItShrinksFartherAway) {
  BarScene s;
  s.floating.referenceDistance = 5;
  // The offset of 0.5 brings the bar to y = 0, on the camera's axis at a distance of 10. Twice the
  // reference distance halves the width: 100 * 5 / 10 = 50.
  s.enemy.Node().SetPosition({0, -0.5f, 10});
  s.engine.RunFrame();
  EXPECT_NEAR(s.fill.GetComponent<UIRect>()->ScreenRect().Width(), 50, 1e-3f);
}

TEST(WorldSpaceUI, WithAReferenceResolutionItScalesWithTheScreenAsACanvasDoes) {
  BarScene s;
  s.floating.referenceResolution = {1080, 2400};
  s.floating.matchHeight = 0.5f;
  // Both screens have the reference's proportions, so width and height agree on the scale whatever
  // the match: 0.5 gives 50 pixels, 2 gives 200.
  for (const Vec2Int screen : {Vec2Int{540, 1200}, Vec2Int{2160, 4800}}) {
    s.input.SetScreenSize(screen.x, screen.y);
    s.engine.RunFrame();
    EXPECT_NEAR(s.fill.GetComponent<UIRect>()->ScreenRect().Width(), 100.0f * static_cast<float>(screen.x) / 1080.0f,
                1e-3f);
  }
}

TEST(WorldSpaceUI, ScalingWithItsNodeItGrowsAndShrinksWithTheNodeOnly) {
  BarScene s;
  s.bar.Node().SetLocalScale({0.5f, 0.25f, 1});
  s.engine.RunFrame();
  const PixelRect kept = s.fill.GetComponent<UIRect>()->ScreenRect();
  EXPECT_NEAR(kept.Width(), 100, 1e-3f) << "off by default";
  s.floating.scaleWithNode = true;
  s.engine.RunFrame();
  const PixelRect r = s.fill.GetComponent<UIRect>()->ScreenRect();
  // Each axis takes its own scale: 100 * 0.5 = 50 and 20 * 0.25 = 5.
  EXPECT_NEAR(r.Width(), 50, 1e-3f);
  EXPECT_NEAR(r.Height(), 5, 1e-3f);
  s.bar.Node().SetLocalScale({0, 0, 1});
  s.engine.RunFrame();
  EXPECT_NEAR(s.fill.GetComponent<UIRect>()->ScreenRect().Width(), 0, 1e-3f);
}

TEST(WorldSpaceUI, WithoutACameraItIsHidden) {
  BarScene s;
  // This is the scene's one camera, so no active one remains to project the bar.
  s.camera.Object().SetActive(false);
  s.engine.RunFrame();
  EXPECT_FALSE(s.floating.IsShown());
}

}  // namespace
}  // namespace engine
