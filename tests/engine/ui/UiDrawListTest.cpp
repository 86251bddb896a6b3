/*
 * Tests the draw list that UiSystem makes in each frame: which elements get an entry, in what
 * order, and what the entry carries. The tests build elements, run a frame so that the list is
 * made, then read it by name or index. An entry refers to its object and graphic and holds the
 * colour and screen rectangle to draw with.
 */
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestScene.h"
#include "engine/camera/Camera.h"
#include "engine/ui/OnScreenJoystick.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/WorldSpaceUI.h"

namespace engine {
namespace {

using test::DrawnNames;

TEST(UiDrawList, ListsWorldSpaceFirstThenCanvasesInSortOrderEachInHierarchyOrder) {
  test::UiTestScene s;
  // World-space elements are shown only while there is a camera to see them.
  s.engine.CreateObject("camera").AddComponent<Camera>();
  SceneObject& overlay = s.engine.CreateObject("overlay");
  overlay.AddComponent<UICanvas>().sortOrder = 1;
  // Created before the main canvas's elements yet listed last, since its canvas has the higher
  // sort order.
  s.Box("popup", {500, 500}, {100, 100}, &overlay).AddComponent<UIImage>();

  SceneObject& panel = s.Element("panel", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  panel.AddComponent<UIImage>().color = Color::Black();
  SceneObject& level = s.Box("level", {540, 2300}, {400, 80}, &panel);
  level.AddComponent<UILabel>().text = "<b>Level</b> 1";
  SceneObject& tap = s.Box("tap", {540, 1200}, {300, 120}, &panel);
  // Without an image or label, a button or joystick is listed as an entry of its own kind.
  tap.AddComponent<UIButton>();
  s.Box("stick", {300, 300}, {300, 300}).AddComponent<OnScreenJoystick>();
  SceneObject& hidden = s.Box("hidden", {10, 10}, {10, 10});
  hidden.AddComponent<UIImage>().SetEnabled(false);

  SceneObject& near = s.engine.CreateObject("near bar");
  near.Node().SetPosition({0, 0, 3});
  near.AddComponent<WorldSpaceUI>();
  near.AddComponent<UIRect>();
  near.AddComponent<UIImage>();
  // Created after the near bar but listed before it: farther bars come first, so nearer ones are
  // drawn over them.
  SceneObject& far = s.engine.CreateObject("far bar");
  far.Node().SetPosition({0, 0, 9});
  far.AddComponent<WorldSpaceUI>();
  far.AddComponent<UIRect>();
  far.AddComponent<UIImage>();

  s.engine.RunFrame();
  EXPECT_EQ(DrawnNames(s.ui), (std::vector<std::string>{"far bar:image", "near bar:image", "panel:image",
                                                        "level:label", "tap:button", "stick:joystick", "popup:image"}));
  // The indices follow the order checked above, so 3 is the level label.
  const UiDrawItem& label = s.ui.DrawList()[3];
  EXPECT_EQ(label.label->PlainText(), "Level 1");
  EXPECT_EQ(label.color, Color::White());
  EXPECT_EQ(label.screenRect.Center(), (Vec2{540, 2300}));
  EXPECT_EQ(s.ui.DrawList()[2].color, Color::Black());
  EXPECT_TRUE(s.ui.DrawList()[0].worldSpace);
  EXPECT_EQ(s.ui.DrawList()[6].sortOrder, 1);

  // Deactivating the panel also drops its children, level and tap, while the rest keep their
  // order.
  panel.SetActive(false);
  s.engine.RunFrame();
  EXPECT_EQ(DrawnNames(s.ui),
            (std::vector<std::string>{"far bar:image", "near bar:image", "stick:joystick", "popup:image"}));
}

TEST(UiDrawList, AFillBarShowsItsFillWithinZeroToOne) {
  test::UiTestScene s;
  UIImage& bar = s.Box("bar", {540, 100}, {600, 40}).AddComponent<UIImage>();
  bar.type = UIImageType::Filled;
  // About 4.0, which is shown as 1 while the field keeps the value it was given.
  bar.fillAmount = 1.2f * 3.333f;  // a HUD may set any value
  s.engine.RunFrame();
  ASSERT_EQ(s.ui.DrawList().size(), 1u);
  EXPECT_EQ(s.ui.DrawList()[0].image->DisplayedFill(), 1.0f);
  EXPECT_FLOAT_EQ(bar.fillAmount, 1.2f * 3.333f);
}

TEST(UiDrawList, ACanvasInstalledBeforeTheUiSystemIsStillListed) {
  // A bare engine, because UiTestScene installs the UiSystem before it makes its canvas.
  Engine engine;
  SceneObject& canvas = engine.CreateObject("c");
  canvas.AddComponent<UICanvas>();
  SceneObject& img = engine.CreateObject("img", &canvas.Node());
  img.AddComponent<UIRect>();
  img.AddComponent<UIImage>();
  UiSystem& ui = UiSystem::Install(engine);
  engine.RunFrame();
  EXPECT_EQ(ui.DrawList().size(), 1u);
}

}  // namespace
}  // namespace engine
