/*
 * Loads a scene from the asset folder and offers helpers to touch and inspect it. Construction
 * installs the services, loads the scene in place of the current one and runs a frame, so a test
 * can start at once. The touch helpers schedule events for coming frames and run those frames
 * before they return.
 */
#pragma once
// The paint showcase scene from the game's assets, headless, with scripted touches.

#include <gtest/gtest.h>

#include <string>

#include "GameplayTestSupport.h"
#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedTouchSource.h"
#include "engine/physics/components/Physics.h"
#include "engine/scene/SceneFileSource.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UiSystem.h"

namespace com::orvane::gameplay::test {

struct PaintShowcaseRun : GameplayEngine {
  engine::UiSystem& ui = engine::UiSystem::Install(engine);
  engine::Physics& physics = engine::Physics::Install(engine);
  // Fetched, not installed, so the service must already exist when this member is initialised.
  engine::Input& input = *engine.Service<engine::Input>();
  engine::ScriptedTouchSource& touches = input.UseSource<engine::ScriptedTouchSource>();
  engine::SceneFileSource files{BOXING_SOURCE_DIR "/assets"};

  PaintShowcaseRun() {
    input.SetScreenSize(1080, 2400);
    engine.Scenes().AddSource(files);
    std::string error;
    // An ASSERT cannot be used in a constructor, because it returns from the function; a failed
    // load is therefore recorded with the loader's message and construction goes on.
    EXPECT_TRUE(engine.Scenes().LoadNow(engine, "ShowcasePaint", engine::SceneLoadMode::Replace, &error)) << error;
    engine.RunFrame();
  }

  engine::Vec2 ScreenOf(engine::Vec3 world) const {
    const engine::Vec3 p = engine::Camera::Main(engine)->WorldToScreenPoint(world);
    return {p.x, p.y};
  }
  // A finger held for a few frames, then lifted.
  void Touch(engine::Vec2 at, int frames = 6) {
    const uint64_t now = engine.GetTime().FrameCount();
    // With 6 frames, the press falls on now + 1 and the release on now + 7. Running 8 frames
    // covers both and leaves one more for the scene to react.
    touches.Press(now + 1, at).Release(now + 1 + static_cast<uint64_t>(frames));
    engine.RunFrames(frames + 2);
  }
  void Tap(const std::string& button) {
    engine::SceneObject* o = engine.FindObject(button);
    ASSERT_NE(o, nullptr) << button;
    touches.Tap(engine.GetTime().FrameCount() + 1, o->GetComponent<engine::UIRect>()->ScreenRect().Center());
    engine.RunFrames(2);
  }
  template <class T>
  T& Find(const std::string& object) const {
    engine::SceneObject* o = engine.FindObject(object);
    EXPECT_NE(o, nullptr) << object;
    return *o->GetComponent<T>();
  }
};

}  // namespace com::orvane::gameplay::test
