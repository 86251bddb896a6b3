#pragma once
// A tutorial manager on a 1024 x 1024 screen under an orthographic main camera 8 units high, so a
// touch moves 128 pixels per world unit; touches come from a script.

#include <string>

#include "GameplayTestSupport.h"
#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedTouchSource.h"
#include "gameplay/TutorialManager.h"

namespace com::orvane::gameplay::test {

struct TutorialScene : GameplayEngine {
  static constexpr float kPixelsPerUnit = 128.0f;
  static constexpr engine::Vec2 kCentre{512.0f, 512.0f};

  engine::Input& input = engine::Input::Install(engine);
  engine::ScriptedTouchSource& touches = input.UseSource<engine::ScriptedTouchSource>();
  engine::Camera* camera = nullptr;
  int starts = 0;
  int ends = 0;

  explicit TutorialScene(bool withCamera = true) {
    input.SetScreenSize(1024, 1024);
    if (withCamera) AddCamera();
  }

  void AddCamera() {
    engine::SceneObject& o = engine.CreateObject("Camera");
    o.SetTag(engine::Camera::kMainCameraTag);
    o.Node().SetPosition({0.0f, 0.0f, -10.0f});
    camera = &o.AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 4.0f;
  }

  // One tutorial per entry of `set`; each counts its starts and ends.
  template <class Setup>
  TutorialManager& Manager(Setup&& set) {
    TutorialManager& tm = Make<TutorialManager>("Tutorials", [&](TutorialManager& m) { set(m); });
    for (Tutorial& t : tm.tutorial) {
      t.OnTutorialStart.AddListener(engine::Callback<>::FromCallable([this] { ++starts; }));
      t.OnTutorialEnd.AddListener(engine::Callback<>::FromCallable([this] { ++ends; }));
    }
    return tm;
  }
  TutorialManager& OneTutorial(engine::Vec2 swipe, bool byCallback = false, float delay = 0.0f) {
    return Manager([&](TutorialManager& m) {
      Tutorial t;
      t.name = "Swipe";
      t.swipeDirection = swipe;
      t.breakByCallback = byCallback;
      t.initialDelay = delay;
      m.tutorial.push_back(std::move(t));
    });
  }

  uint64_t Next() const { return engine.GetTime().FrameCount() + 1; }
  // A swipe from the centre by (dx, dy) world units: down, four moves, up; runs until it is done.
  void Swipe(float dx, float dy) {
    const uint64_t f = Next();
    const engine::Vec2 to = kCentre + engine::Vec2{dx, dy} * kPixelsPerUnit;
    touches.Drag(f, 4, kCentre, to).Release(f + 5);
    engine.RunFrames(7);
  }
  void Tap() {
    touches.Tap(Next(), kCentre);
    engine.RunFrames(3);
  }
  int Stored(const std::string& key) const { return store.GetInt(key, -1); }
};

}  // namespace com::orvane::gameplay::test
