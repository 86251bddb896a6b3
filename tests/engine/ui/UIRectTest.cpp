/*
 * Tests how an element's anchors, pivot, position and size delta become a pixel rectangle, and how
 * that rectangle and the element's scene node stay in step. The tests build elements in a
 * UiTestScene, whose screen starts at 1080 x 2400, then resize it or move, scale or reparent nodes
 * and compare against hand-worked numbers. Data flows both ways: layout puts the node on the
 * pivot, and a node moved by code changes the anchored position. Some tests run a frame before
 * reading a node, as the layout pass is what moves it.
 */
#include "engine/ui/UIRect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>

#include "UiTestScene.h"

namespace engine {
namespace {

// Allows a thousandth of a pixel on each edge, because anchor fractions and scales are worked out
// in float.
void ExpectRect(const PixelRect& r, Vec2 min, Vec2 max) {
  EXPECT_NEAR(r.min.x, min.x, 1e-3f);
  EXPECT_NEAR(r.min.y, min.y, 1e-3f);
  EXPECT_NEAR(r.max.x, max.x, 1e-3f);
  EXPECT_NEAR(r.max.y, max.y, 1e-3f);
}

struct AnchorCase {
  const char* name;
  Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
  PixelRect portrait;   // 1080 x 2400
  PixelRect landscape;  // 2400 x 1080
};

TEST(UIRect, AnchorsGiveTheScreenRectOnEachScreenSizeAndTheHudFollowsAResize) {
  // In the corner case the anchor point is (1080, 2400), so the offset puts the pivot, here the
  // max corner, at (1060, 2370), and taking off 300 x 120 gives a min of (760, 2250). Where
  // anchors differ, the size delta is added to their span: the bottom bar is 1080 - 40 = 1040 wide
  // about x = 540, so 20 to 1060.
  const AnchorCase cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100},
       {{440, 1150}, {640, 1250}}, {{1100, 490}, {1300, 590}}},
      {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-20, -30}, {300, 120},
       {{760, 2250}, {1060, 2370}}, {{2080, 930}, {2380, 1050}}},
      {"bottom bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 50}, {-40, 200},
       {{20, 50}, {1060, 250}}, {{20, 50}, {2380, 250}}},
      {"full screen with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -100},
       {{50, 50}, {1030, 2350}}, {{50, 50}, {2350, 1030}}},
      {"left column, pivot off centre", {0, 0.25f}, {0, 0.75f}, {0, 0}, {10, 0}, {80, 0},
       {{10, 600}, {90, 1800}}, {{10, 270}, {90, 810}}},
  };
  for (const AnchorCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh scene for each case brings the screen back to portrait after the previous case's
    // resize.
    test::UiTestScene s;
    UIRect& r = *s.Element("e", c.anchorMin, c.anchorMax, c.pivot, c.position, c.sizeDelta).GetComponent<UIRect>();
    ExpectRect(r.ScreenRect(), c.portrait.min, c.portrait.max);
    // The node sits on the pivot, in screen pixels.
    const Vec2 pivotPortrait = c.portrait.min + Vec2{c.portrait.Width() * c.pivot.x, c.portrait.Height() * c.pivot.y};
    EXPECT_NEAR(r.Node().Position().x, pivotPortrait.x, 1e-3f);
    EXPECT_NEAR(r.Node().Position().y, pivotPortrait.y, 1e-3f);

    s.input.SetScreenSize(2400, 1080);
    s.engine.RunFrame();
    const Vec2 pivotLandscape =
        c.landscape.min + Vec2{c.landscape.Width() * c.pivot.x, c.landscape.Height() * c.pivot.y};
    // The node is read before ScreenRect() is called again, so the frame alone must have moved it.
    EXPECT_NEAR(r.Node().Position().x, pivotLandscape.x, 1e-3f);
    EXPECT_NEAR(r.Node().Position().y, pivotLandscape.y, 1e-3f);
    ExpectRect(r.ScreenRect(), c.landscape.min, c.landscape.max);
    // A resize moves the node but must not be mistaken for a move by code, which would rewrite the
    // anchored position.
    EXPECT_EQ(r.AnchoredPosition(), c.position);
  }
}

TEST(UIRect, ChildrenLayOutInTheirParentsRect) {
  test::UiTestScene s;
  SceneObject& panel = s.Element("panel", {1, 1}, {1, 1}, {1, 1}, {-20, -30}, {300, 120});  // 760..1060, 2250..2370
  // Anchored to the left half of the panel: 300 * 0.5 = 150 wide from x = 760. The height is 120 -
  // 20 = 100 about the panel's middle at 2310, so 2260 to 2360.
  SceneObject& fill = s.Element("fill", {0, 0}, {0.5f, 1}, {0, 0.5f}, {0, 0}, {0, -20}, &panel);
  ExpectRect(fill.GetComponent<UIRect>()->ScreenRect(), {760, 2260}, {910, 2360});
  SceneObject& dot = s.Box("dot", {30, 60}, {10, 10}, &panel);
  ExpectRect(dot.GetComponent<UIRect>()->ScreenRect(), {785, 2305}, {795, 2315});
}

TEST(UIRect, ANodeMovedByCodeMovesTheElementAndStaysOffsetFromItsAnchorOnResize) {
  test::UiTestScene s;
  SceneObject& cross = s.Element("crosshair", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 40});
  UIRect& r = *cross.GetComponent<UIRect>();
  EXPECT_EQ(cross.Node().Position(), (Vec3{540, 1200, 0}));
  cross.Node().SetPosition({300, 400, 0});
  // Read with no frame in between: the rectangle follows the moved node at once.
  ExpectRect(r.ScreenRect(), {280, 380}, {320, 420});
  // The offset from the screen centre, (300 - 540, 400 - 1200). After the resize the centre is
  // (600, 1000), and the same offset leads to (360, 200).
  EXPECT_EQ(r.AnchoredPosition(), (Vec2{-240, -800}));
  s.input.SetScreenSize(1200, 2000);
  s.engine.RunFrame();
  EXPECT_EQ(cross.Node().Position(), (Vec3{360, 200, 0}));
}

TEST(UIRect, MovingAParentCarriesItsChildrenWithoutMovingThemInIt) {
  test::UiTestScene s;
  SceneObject& panel = s.Box("panel", {500, 500}, {200, 200});
  SceneObject& child = s.Box("child", {50, 50}, {20, 20}, &panel);
  panel.Node().SetPosition({700, 900, 0});
  s.engine.RunFrame();
  // The panel's corner is now (600, 800), so the child's centre is at (650, 850). Its node was
  // carried by its parent, which must not count as a move of its own.
  ExpectRect(child.GetComponent<UIRect>()->ScreenRect(), {640, 840}, {660, 860});
  EXPECT_EQ(child.GetComponent<UIRect>()->AnchoredPosition(), (Vec2{50, 50}));
  EXPECT_EQ(panel.GetComponent<UIRect>()->AnchoredPosition(), (Vec2{700, 900}));
}

// Once a layout pass finds an element's node where the last one put it, it leaves the node be:
// anything above it that moves, turns or changes must still bring the node back onto its pivot.
TEST(UIRect, ASettledElementsNodeComesBackOntoItsPivotWhenSomethingAboveItChanges) {
  test::UiTestScene s;
  SceneObject& group = s.engine.CreateObject("group", &s.canvas.Node());  // no rectangle of its own
  SceneObject& other = s.engine.CreateObject("other group", &s.canvas.Node());
  SceneObject& card = s.Box("card", {300, 400}, {100, 100}, &group);
  // Several frames let the layout settle, so the changes below meet a node that the pass would
  // otherwise leave alone.
  s.engine.RunFrames(3);
  // The changes pile up in this order, and the last one only matters because the card has joined
  // the other group by then. The groups have no rectangle, so the expected pivot stays at (300,
  // 400) throughout.
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"the group moves", [&] { group.Node().SetLocalPosition({250, -80, 0}); }},
      {"the group turns", [&] { group.Node().SetLocalEulerAngles({0, 0, 30}); }},
      {"the group scales", [&] { group.Node().SetLocalScale({2, 2, 1}); }},
      {"the canvas moves", [&] { s.canvas.Node().SetLocalPosition({40, 40, 0}); }},
      {"the card changes group", [&] { card.Node().SetParent(&other.Node(), false); }},
      {"the other group moves", [&] { other.Node().SetLocalPosition({-60, 500, 0}); }},
  };
  for (const auto& [what, change] : changes) {
    change();
    s.engine.RunFrames(3);
    const Vec3 p = card.Node().Position();
    EXPECT_NEAR(p.x, 300.0f, 1e-3f) << what;
    EXPECT_NEAR(p.y, 400.0f, 1e-3f) << what;
    EXPECT_EQ(card.GetComponent<UIRect>()->anchoredPosition, (Vec2{300, 400})) << what;
  }
}

TEST(UIRect, NodeScaleScalesTheElementAndItsChildrenAboutItsPivot) {
  test::UiTestScene s;
  SceneObject& panel = s.Box("panel", {500, 500}, {200, 200});
  SceneObject& child = s.Box("child", {150, 100}, {20, 20}, &panel);  // 50 right of the panel's centre
  panel.Node().SetLocalScale({0.5f, 0.5f, 1});
  ExpectRect(panel.GetComponent<UIRect>()->ScreenRect(), {450, 450}, {550, 550});
  // The child's centre, 50 right of the pivot at x = 500, comes to 25 right of it, and its 20
  // pixels shrink to 10: 520 to 530.
  ExpectRect(child.GetComponent<UIRect>()->ScreenRect(), {520, 495}, {530, 505});
  panel.Node().SetLocalScale({0, 0, 1});
  EXPECT_EQ(panel.GetComponent<UIRect>()->ScreenRect().Width(), 0.0f);
}

TEST(UIRect, SetSizeSolvesTheSizeDeltaForTheCurrentParent) {
  test::UiTestScene s;
  UIRect& r = *s.Element("bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 100}).GetComponent<UIRect>();
  r.SetSize({500, 80});
  // The anchors span the 1080 of the screen, so a width of 500 needs 500 - 1080 = -580. Vertically
  // they coincide, and the delta is the height itself.
  EXPECT_EQ(r.sizeDelta, (Vec2{-580, 80}));
  EXPECT_EQ(r.ScreenRect().Width(), 500.0f);
}

TEST(UIRect, ContainsCountsTheEdges) {
  test::UiTestScene s;
  // The box covers 50 to 150 on both axes, and both limits belong to it.
  const UIRect& r = *s.Box("b", {100, 100}, {100, 100}).GetComponent<UIRect>();
  EXPECT_TRUE(r.Contains({50, 50}));
  EXPECT_TRUE(r.Contains({150, 120}));
  EXPECT_FALSE(r.Contains({150.5f, 120}));
  EXPECT_FALSE(r.Contains({100, 49}));
}

TEST(UIRect, ACanvasWithAReferenceResolutionKeepsTheHudsProportions) {
  test::UiTestScene s;
  UICanvas& canvas = *s.canvas.GetComponent<UICanvas>();
  canvas.referenceResolution = {1080, 2400};
  SceneObject& button = s.Element("tap", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 200}, {400, 100});
  UIRect& r = *button.GetComponent<UIRect>();
  ExpectRect(r.ScreenRect(), {340, 200}, {740, 300});
  s.input.SetScreenSize(540, 1200);  // half the phone
  // Both axes give a scale of 540 / 1080 = 0.5, so every length halves, the offset from the bottom
  // included.
  ExpectRect(r.ScreenRect(), {170, 100}, {370, 150});
  EXPECT_EQ(r.Node().Position(), (Vec3{270, 100, 0}));

  // A landscape window: matched by height, the HUD keeps its height share.
  s.input.SetScreenSize(1920, 1080);
  canvas.matchHeight = 1;
  // The scale is 1080 / 2400 = 0.45: 400 wide becomes 180 about x = 960, the bottom 200 becomes 90
  // and the height 45.
  ExpectRect(r.ScreenRect(), {960 - 90, 90}, {960 + 90, 135});
  canvas.matchHeight = 0.5f;  // halfway between 1920/1080 and 1080/2400, geometrically
  // The geometric mean is sqrt(1.778 * 0.45), about 0.894, where a plain average would give about
  // 1.114.
  EXPECT_NEAR(canvas.ScaleFactor(), std::sqrt((1920.0f / 1080) * (1080.0f / 2400)), 1e-5f);
}

TEST(UIRect, OutsideACanvasTheScreenIsTheParent) {
  test::UiTestScene s;
  SceneObject& loose = s.engine.CreateObject("loose");
  loose.AddComponent<UIRect>().Set({1, 0}, {1, 0}, {1, 0}, {0, 0}, {100, 50});
  // Anchor and pivot are both the bottom-right corner, so the element reaches 100 left and 50 up
  // from (1080, 0).
  ExpectRect(loose.GetComponent<UIRect>()->ScreenRect(), {980, 0}, {1080, 50});
}

}  // namespace
}  // namespace engine
