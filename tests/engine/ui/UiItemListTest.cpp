/*
 * Tests the cached list of UI items behind drawing and touches. The list must match the scene
 * trees after any of the changes tried here, yet walk them again only when their structure
 * changes. ListScene builds two canvases and runs one frame, so each test starts with a finished
 * list. FromTheTrees works out the expected names independently, by a plain recursive walk, and
 * the tests compare it with the names in the draw list.
 */
#include "engine/ui/UiItemList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "UiTestScene.h"
#include "engine/routine/FrameRoutine.h"
#include "engine/ui/OnScreenJoystick.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UILabel.h"

namespace engine {
namespace {

// Takes touches but draws nothing, which makes an element that can be hit without being in the
// draw list.
struct Toucher : ComponentOf<Toucher>, PointerHandler {};

// Destroys its target after the draw phase, where nothing of the UI runs before the frame ends.
struct LateDestroyer : ComponentOf<LateDestroyer> {
  // Either pointer may be null to leave that target out. The others must still be alive when the
  // routine resumes.
  FrameRoutine DestroyAtEndOfFrame(SceneObject* object, Component* component) {
    co_await EndOfFrame{};
    if (object) GetEngine().Destroy(*object);
    if (component) GetEngine().Destroy(*component);
  }
};

using test::DrawnNames;

// What the draw list must be, read straight off the trees: canvases by sort order (then creation),
// each depth first; per element its enabled images and labels in component order, or its button or
// joystick when it has no graphic.
std::vector<std::string> FromTheTrees(Engine& engine) {
  std::vector<UICanvas*> canvases;
  engine.FindComponents(canvases);
  std::erase_if(canvases, [](UICanvas* c) { return !c->IsActiveAndEnabled(); });
  // The sort has to be stable so that canvases with equal sort order keep the order in which they
  // were found.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](UICanvas* a, UICanvas* b) { return a->sortOrder < b->sortOrder; });
  std::vector<std::string> names;
  std::function<void(SceneObject&)> visit = [&](SceneObject& o) {
    // Returning here drops the whole subtree, not just this object.
    if (!o.ActiveInHierarchy() || o.IsDestroyPending()) return;
    // An object without a rectangle lists nothing itself, but its children are still visited.
    if (o.GetComponent<UIRect>()) {
      bool graphic = false;
      for (const auto& c : o.Components()) {
        if (!c->IsActiveAndEnabled()) continue;
        if (c->As<UIImage>()) names.push_back(o.Name() + ":image");
        if (c->As<UILabel>()) names.push_back(o.Name() + ":label");
        // Only enabled graphics count. A button whose single image is disabled would be listed as
        // a button again.
        graphic = graphic || c->As<UIImage>() || c->As<UILabel>();
      }
      const UIButton* b = o.GetComponent<UIButton>();
      const OnScreenJoystick* j = o.GetComponent<OnScreenJoystick>();
      if (!graphic && b && b->IsActiveAndEnabled()) names.push_back(o.Name() + ":button");
      else if (!graphic && j && j->IsActiveAndEnabled()) names.push_back(o.Name() + ":joystick");
    }
    for (SceneNode* child : o.Node().Children()) {
      // A nested canvas is a root in the sorted list above, so walking into it here would list its
      // elements twice.
      if (!child->Object().GetComponent<UICanvas>()) visit(child->Object());
    }
  };
  for (UICanvas* c : canvases) visit(c->Object());
  return names;
}

// The pointers refer to objects owned by the engine, so a test that destroys one must not use its
// pointer afterwards.
struct ListScene : test::UiTestScene {
  SceneObject& overlay = engine.CreateObject("overlay");
  SceneObject* panel;
  SceneObject* title;
  SceneObject* play;
  SceneObject* stick;
  SceneObject* card;
  SceneObject* popup;

  ListScene() {
    overlay.AddComponent<UICanvas>().sortOrder = 2;
    panel = &Box("panel", {540, 1200}, {1000, 2000});
    panel->AddComponent<UIImage>();
    title = &Box("title", {500, 1800}, {600, 100}, panel);
    title->AddComponent<UILabel>().text = "Title";
    // The centre counts from the panel's corner at (40, 200), which puts the button at (540, 1100)
    // on the screen.
    play = &Box("play", {500, 900}, {300, 120}, panel);
    play->AddComponent<UIImage>();
    play->AddComponent<UILabel>().text = "Play";
    play->AddComponent<UIButton>();
    stick = &Box("stick", {200, 200}, {300, 300});
    stick->AddComponent<OnScreenJoystick>();
    card = &Box("card", {800, 300}, {200, 200});
    card->AddComponent<Toucher>();
    popup = &Box("popup", {540, 1600}, {400, 400}, &overlay);
    popup->AddComponent<UIImage>();
    // Makes the first list, so that tests can read it or hit elements straight away.
    engine.RunFrame();
  }
};

TEST(UiItemList, FollowsEachChangeOfItsObjectsInTheOrderOfTheTrees) {
  ListScene s;
  ASSERT_EQ(DrawnNames(s.ui), (std::vector<std::string>{"panel:image", "title:label", "play:image", "play:label",
                                                        "stick:joystick", "popup:image"}));
  SceneObject* clone = nullptr;
  // Each step works on what the earlier ones left, so the order matters. The title moves to the
  // overlay before the panel is destroyed and so outlives it, and the clone made midway is what
  // the last step changes. After the panel is destroyed, no step may use the panel or play
  // pointers.
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"deactivate a parent", [&] { s.panel->SetActive(false); }},
      {"activate it again", [&] { s.panel->SetActive(true); }},
      {"disable a graphic", [&] { s.play->GetComponent<UIImage>()->SetEnabled(false); }},
      {"enable it again", [&] { s.play->GetComponent<UIImage>()->SetEnabled(true); }},
      {"add a graphic", [&] { s.card->AddComponent<UILabel>().text = "Card"; }},
      {"add an element", [&] { s.Box("badge", {10, 10}, {20, 20}, s.title).AddComponent<UIImage>(); }},
      {"move an element under another canvas", [&] { s.title->Node().SetParent(&s.overlay.Node(), false); }},
      {"reorder the canvases", [&] { s.overlay.GetComponent<UICanvas>()->sortOrder = -1; }},
      {"clone an element", [&] { clone = &s.engine.Clone(*s.play, &s.canvas.Node()); }},
      {"destroy a rectangle", [&] { s.engine.Destroy(*s.popup->GetComponent<UIRect>()); }},
      {"destroy an element", [&] { s.engine.Destroy(*s.panel); }},
      {"disable a canvas", [&] { s.overlay.GetComponent<UICanvas>()->SetEnabled(false); }},
      {"destroy a clone's button", [&] { s.engine.Destroy(*clone->GetComponent<UIButton>()); }},
  };
  for (const auto& [what, change] : changes) {
    change();
    s.engine.RunFrame();
    EXPECT_EQ(DrawnNames(s.ui), FromTheTrees(s.engine)) << what;
  }
  // The play entries are the clone's, which keeps the name. Losing its button changes nothing,
  // since its image and label are what is listed. The title and badge went with the disabled
  // overlay.
  EXPECT_EQ(DrawnNames(s.ui), (std::vector<std::string>{"stick:joystick", "card:label", "play:image", "play:label"}));
}

TEST(UiItemList, TouchesGoToTheTopmostItemAsTheTreesStandNow) {
  ListScene s;
  // The panel spans (40, 200) to (1040, 2200); the play button sits at (540, 1100) on it.
  EXPECT_EQ(s.ui.HitTest({540, 1600}), s.popup) << "the higher canvas first";
  EXPECT_EQ(s.ui.HitTest({540, 1100}), s.play);
  EXPECT_EQ(s.ui.HitTest({100, 2100}), s.panel);
  // The card also lies over the panel, and wins because it comes later in the same canvas.
  EXPECT_EQ(s.ui.HitTest({800, 300}), s.card) << "a pointer handler takes touches without a graphic";

  s.overlay.GetComponent<UICanvas>()->sortOrder = -1;  // now under the main canvas
  // A changed sort order reaches the hit test through the next layout pass.
  s.engine.RunFrame();
  EXPECT_EQ(s.ui.HitTest({540, 1600}), s.panel);
  s.panel->GetComponent<UIImage>()->raycastTarget = false;  // lets touches through
  s.engine.RunFrame();
  EXPECT_EQ(s.ui.HitTest({540, 1600}), s.popup);
  // The new centre is (40 + 500, 200 + 300) = (540, 500). At the old place only the panel is left,
  // and it no longer takes touches, so the hit test finds nothing.
  s.play->GetComponent<UIRect>()->anchoredPosition = {500, 300};
  s.engine.RunFrame();
  EXPECT_EQ(s.ui.HitTest({540, 500}), s.play);
  EXPECT_EQ(s.ui.HitTest({540, 1100}), nullptr);
  s.play->SetActive(false);
  EXPECT_EQ(s.ui.HitTest({540, 500}), nullptr) << "a deactivated item takes no touch, even before the next pass";
}

TEST(UiItemList, SteadyFramesLayTheListOutWithoutWalkingTheTrees) {
  ListScene s;
  // The count after the first frame is the base: moving and recolouring must leave it as it is.
  const uint64_t walks = s.ui.Items().Walks();
  UIRect& rect = *s.play->GetComponent<UIRect>();
  for (int i = 1; i <= 5; ++i) {
    rect.anchoredPosition.x = 500.0f + 10.0f * static_cast<float>(i);
    s.play->GetComponent<UIImage>()->color = Color::Black();
    s.engine.RunFrame();
  }
  EXPECT_EQ(s.ui.Items().Walks(), walks);
  const UiDrawItem& image = s.ui.DrawList()[2];
  EXPECT_EQ(image.object, s.play);
  // The last round sets x to 550, and with the panel's corner at (40, 200) the centre comes to
  // (590, 1100).
  EXPECT_EQ(image.screenRect.Center(), (Vec2{590, 1100})) << "the rectangle is laid out afresh every pass";
  EXPECT_EQ(image.color, Color::Black());
  s.play->SetActive(false);
  s.engine.RunFrame();
  // Deactivating an object changes which items exist, so this frame needs a new walk, and just
  // one.
  EXPECT_EQ(s.ui.Items().Walks(), walks + 1);
}

TEST(UiItemList, AnObjectOrComponentFreedAfterTheDrawPhaseReadsAsEmptyAtOnce) {
  ListScene s;
  auto& destroyer = s.engine.CreateObject("destroyer").AddComponent<LateDestroyer>();
  // Frees the whole play object, but of the panel only its image, so the panel and its title live
  // on.
  destroyer.StartRoutine(destroyer.DestroyAtEndOfFrame(s.play, s.panel->GetComponent<UIImage>()));
  s.engine.RunFrame();
  // Freed at the end of that frame, after its lists were made: no entry names them any more.
  EXPECT_EQ(DrawnNames(s.ui), (std::vector<std::string>{"title:label", "stick:joystick", "popup:image"}));
  // Goes through the items themselves as well, since the draw list alone would not show a leftover
  // pointer to the freed object.
  for (const UiItem& item : s.ui.Items().Items()) EXPECT_NE(item.object, s.play);
  // The panel has lost its image but still takes the touch until the next pass.
  EXPECT_EQ(s.ui.HitTest({540, 1100}), s.panel) << "as of the last pass, without the freed button";
  s.engine.RunFrame();
  EXPECT_EQ(DrawnNames(s.ui), FromTheTrees(s.engine));
}

}  // namespace
}  // namespace engine
