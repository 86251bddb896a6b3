#pragma once
// A small level built in code for the window tests: a camera, a sun, a floor, a red box standing in for an
// enemy with a half-full health bar floating over it, a skinned humanoid body beside it, a fountain
// of cyan sparks, and a HUD canvas with a level label, a blue button and a green crosshair in the
// middle. A recorder keeps every touch the engine reads, every
// pause notification and the button's clicks; an overlay probe draws a magenta box through the
// overlay hook. Until the game's levels exist this is what the window shows; a test that wants a
// level scene builds the engine the same way and loads that scene instead.

#include <memory>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/effects/ParticleEffect.h"
#include "engine/input/Input.h"
#include "engine/mesh/HumanoidBody.h"
#include "engine/mesh/ProceduralMesh.h"
#include "engine/render/DirectionalLight.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/WorldSpaceUI.h"
#include "engine/window/Overlay.h"
#include "engine/window/PacedClock.h"

namespace engine::test {

inline constexpr Color kEnemyColor{0.9f, 0.1f, 0.1f, 1.0f};
inline constexpr Color kCrosshairColor{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color kButtonColor{0.1f, 0.3f, 0.9f, 1.0f};
inline constexpr Color kHealthColor{1.0f, 0.85f, 0.0f, 1.0f};
inline constexpr Color kOverlayColor{1.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color kSparkColor{0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color kBodyColor{0.85f, 0.65f, 0.5f, 1.0f};
inline constexpr float kCrosshairSize = 24.0f;
inline constexpr Vec2 kButtonSize{200.0f, 80.0f};
inline constexpr float kButtonY = 100.0f;  // its centre, from the bottom of the screen
inline constexpr OverlayRect kOverlayBox{10.0f, 10.0f, 24.0f, 24.0f};

class WindowRecorder final : public ComponentOf<WindowRecorder> {
 public:
  std::vector<Touch> touches;  // every touch of every frame, in order
  std::vector<bool> pauses;
  int clicks = 0;
  void OnUpdate() override {
    if (const Input* input = GetEngine().Service<Input>()) {
      for (const Touch& t : input->Touches()) touches.push_back(t);
    }
  }
  void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
  void Click() { ++clicks; }

  const Touch* Last(TouchPhase phase, int index = 0) const {
    for (auto it = touches.rbegin(); it != touches.rend(); ++it) {
      if (it->phase == phase && it->index == index) return &*it;
    }
    return nullptr;
  }
  int Count(TouchPhase phase, int index = 0) const {
    int n = 0;
    for (const Touch& t : touches) n += t.phase == phase && t.index == index ? 1 : 0;
    return n;
  }
};

class OverlayProbe final : public ComponentOf<OverlayProbe> {
 public:
  int draws = 0;
  void OnOverlay() override {
    ++draws;
    Overlay& overlay = Overlay::Of(GetEngine());
    overlay.Box(kOverlayBox, kOverlayColor);
    overlay.Text(kOverlayBox.x, kOverlayBox.y + kOverlayBox.height + 4.0f, "overlay", Color::White());
  }
};

inline SceneObject& UiElement(Engine& engine, const std::string& name, SceneObject& parent, Vec2 anchor, Vec2 position,
                              Vec2 size) {
  SceneObject& o = engine.CreateObject(name, &parent.Node());
  o.AddComponent<UIRect>().Set(anchor, anchor, {0.5f, 0.5f}, position, size);
  return o;
}

inline void BuildWindowTestScene(Engine& engine) {
  SceneObject& camera = engine.CreateObject("Main Camera");
  camera.SetTag(Camera::kMainCameraTag);
  camera.Node().SetPosition({0.0f, 1.6f, -4.0f});
  camera.AddComponent<Camera>().fieldOfView = 60.0f;

  SceneObject& sun = engine.CreateObject("Sun");
  sun.Node().SetEulerAngles({57.0f, -33.0f, 0.0f});
  sun.AddComponent<DirectionalLight>().color = {0.75f, 0.75f, 0.72f, 1.0f};

  SceneObject& floor = engine.CreateObject("Floor");
  floor.AddComponent<ProceduralMesh>(PrimitiveShape::Plane, Vec3{12.0f, 1.0f, 12.0f}, Color{0.45f, 0.45f, 0.45f, 1.0f});

  SceneObject& enemy = engine.CreateObject("Enemy");
  enemy.Node().SetPosition({0.0f, 1.0f, 2.0f});
  enemy.Node().SetEulerAngles({0.0f, 30.0f, 0.0f});
  enemy.AddComponent<ProceduralMesh>(PrimitiveShape::Box, Vec3{1.0f, 2.0f, 1.0f}, kEnemyColor);

  SceneObject& body = engine.CreateObject("Body");
  body.Node().SetPosition({1.6f, 0.0f, 3.0f});
  body.Node().SetEulerAngles({0.0f, 180.0f, 0.0f});
  body.AddComponent<HumanoidBody>(1.8f, kBodyColor);

  SceneObject& sparks = engine.CreateObject("Sparks");
  sparks.Node().SetPosition({-1.3f, 1.2f, 1.0f});
  sparks.Node().SetEulerAngles({-90.0f, 0.0f, 0.0f});
  ParticleEffect& effect = sparks.AddComponent<ParticleEffect>();
  effect.looping = true;
  effect.playOnAwake = true;
  effect.emissionRate = 60.0f;
  effect.lifetime = 1.0f;
  effect.startSpeed = 0.6f;
  effect.startSize = 0.25f;
  effect.startColor = kSparkColor;

  SceneObject& bar = engine.CreateObject("HealthBar", &enemy.Node());
  WorldSpaceUI& floating = bar.AddComponent<WorldSpaceUI>();
  floating.offset = {0.0f, 1.4f, 0.0f};
  bar.AddComponent<UIRect>().sizeDelta = {120.0f, 16.0f};
  SceneObject& fill = engine.CreateObject("Fill", &bar.Node());
  fill.AddComponent<UIRect>().Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  UIImage& fillImage = fill.AddComponent<UIImage>();
  fillImage.type = UIImageType::Filled;
  fillImage.fillMethod = UIFillMethod::Horizontal;
  fillImage.fillAmount = 0.5f;
  fillImage.color = kHealthColor;

  SceneObject& canvas = engine.CreateObject("Canvas");
  canvas.AddComponent<UICanvas>();
  SceneObject& label = UiElement(engine, "LevelLabel", canvas, {0.5f, 1.0f}, {0.0f, -40.0f}, {300.0f, 50.0f});
  UILabel& text = label.AddComponent<UILabel>();
  text.text = "<b>Level</b> 1";
  text.fontSize = 36.0f;
  SceneObject& button = UiElement(engine, "TapButton", canvas, {0.5f, 0.0f}, {0.0f, kButtonY}, kButtonSize);
  button.AddComponent<UIImage>().color = kButtonColor;
  button.AddComponent<UIButton>();
  SceneObject& crosshair = UiElement(engine, "Crosshair", canvas, {0.5f, 0.5f}, {0.0f, 0.0f}, {kCrosshairSize, kCrosshairSize});
  UIImage& cross = crosshair.AddComponent<UIImage>();
  cross.color = kCrosshairColor;
  cross.raycastTarget = false;

  SceneObject& probe = engine.CreateObject("Recorder");
  WindowRecorder& recorder = probe.AddComponent<WindowRecorder>();
  probe.AddComponent<OverlayProbe>();
  button.GetComponent<UIButton>()->AddListener(Callback<>::Bind(&recorder, &WindowRecorder::Click));
}

// An engine as the window runs it: paced by the wall clock, with input and UI installed and the test
// scene loaded.
struct WindowTestEngine {
  PacedClock* clock = nullptr;
  std::unique_ptr<Engine> engine;

  explicit WindowTestEngine(const std::string& scene = "WindowTest") {
    auto paced = std::make_unique<PacedClock>();
    clock = paced.get();
    EngineOptions options;
    options.clock = std::move(paced);
    engine = std::make_unique<Engine>(std::move(options));
    UiSystem::Install(*engine);
    engine->Scenes().Register("WindowTest", &BuildWindowTestScene);
    if (!scene.empty()) engine->Scenes().LoadNow(*engine, scene, SceneLoadMode::Replace);
  }
  WindowRecorder* Recorder() const { return engine->FindComponent<WindowRecorder>(); }
};

}  // namespace engine::test
