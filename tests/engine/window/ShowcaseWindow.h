#pragma once
// A showcase scene from this tree's assets folder in the desktop window, played with the real mouse:
// the engine made as the runner makes it (paced by the wall clock, with the application, the UI and
// physics), the window the showcase tests open (the screen's size, at the desktop's top left, the
// mouse as touch 0 through a pointer the engine's input reads), and the script steps they share:
// click a UI element and take a screenshot to read its pixels. The engine's log stays off the
// console while the fixture lives.
//
//   if (!engine::test::VirtualDisplay::Ensure()) GTEST_SKIP() << "no X display";
//   engine::test::ShowcaseWindow window(360, 800);
//   ASSERT_TRUE(window.Load("ShowcaseEconomy"));
//   window.Click("earn").WaitUntil("coins are earned", [&](engine::WindowSession&) { ... }, kShowcasePatience);
//   ASSERT_EQ(window.Run(), 0);
//   EXPECT_TRUE(window.Script().Succeeded()) << window.Script().Failure();

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/PointerTouchSource.h"
#include "engine/log/Log.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/components/Physics.h"
#include "engine/scene/SceneFileSource.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UiSystem.h"
#include "engine/window/PacedClock.h"
#include "engine/window/Screenshot.h"
#include "engine/window/WindowRunner.h"
#include "engine/window/WindowScript.h"
#include "engine/window/WindowSession.h"

namespace engine::test {

// Waits are in wall seconds: on a loaded machine software rendering slows the frames a lot.
inline constexpr double kShowcasePatience = 90.0;

// A screenshot's pixel without its alpha.
struct Rgb {
  int r = 0, g = 0, b = 0;
};

inline bool Near(Rgb a, Rgb b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

inline std::ostream& operator<<(std::ostream& out, Rgb c) {
  return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// What the engine has besides the application, the UI and physics.
struct ShowcaseServices {
  bool navigation = false;  // for a scene whose characters walk a nav mesh
};

class ShowcaseWindow {
 public:
  // The engine's screen and the window, in pixels.
  ShowcaseWindow(int width, int height, ShowcaseServices services = {})
      : engine_(PacedEngineOptions(clock_)), app_(Application::Install(engine_)), width_(width), height_(height) {
    Log::SetConsoleEnabled(false);
    UiSystem::Install(engine_);
    Physics::Install(engine_);
    if (services.navigation) NavigationSystem::Install(engine_);
    Input& input = *engine_.Service<Input>();
    input.SetScreenSize(width, height);
    input.SetSource(&pointer_);
    engine_.Scenes().AddSource(files_);
  }
  ~ShowcaseWindow() { Log::SetConsoleEnabled(true); }
  ShowcaseWindow(const ShowcaseWindow&) = delete;
  ShowcaseWindow& operator=(const ShowcaseWindow&) = delete;

  // Loads a scene of assets/scenes; the window is titled after it.
  bool Load(const std::string& scene) {
    scene_ = scene;
    return engine_.Scenes().LoadNow(engine_, scene, SceneLoadMode::Replace);
  }

  Engine& GetEngine() { return engine_; }
  Application& App() { return app_; }
  Input& GetInput() { return *engine_.Service<Input>(); }
  // The steps the window runs, from its frames.
  WindowScript& Script() { return script_; }

  // Searches find active objects only: a UI element that is not found is not shown.
  bool Shown(const std::string& name) const {
    const SceneObject* o = engine_.FindObject(name);
    return o && o->ActiveInHierarchy();
  }
  // The centre of a shown UI element on the screen.
  Vec2 Centre(const std::string& name) const {
    const UIRect* rect = RectOf(name);
    if (!rect) {
      ADD_FAILURE() << "no UI element " << name << " is shown";
      return {};
    }
    return rect->ScreenRect().Center();
  }
  // A shown label's text; empty while it is not shown.
  std::string Label(const std::string& name) const {
    SceneObject* o = engine_.FindObject(name);
    const UILabel* label = o ? o->GetComponent<UILabel>() : nullptr;
    return label ? label->text : std::string();
  }
  bool LabelHas(const std::string& name, const std::string& part) const {
    return Label(name).find(part) != std::string::npos;
  }

  // Presses the real mouse on the centre of a UI element once it is shown (and the mouse is up),
  // and releases it once the window has read the press; the next step comes once the window has
  // read the release too.
  WindowScript& Click(const std::string& name) {
    return script_
        .WaitUntil(name + " is shown and the mouse is up",
                   [this, name](WindowSession&) { return RectOf(name) && !pointer_.IsDown(); }, kShowcasePatience)
        .Do("press " + name,
            [this, name](WindowSession& s) {
              xdo::MouseTo(s, Centre(name));
              xdo::MouseDown();
            })
        .WaitUntil("the window reads the press on " + name, [this](WindowSession&) { return pointer_.IsDown(); },
                   kShowcasePatience)
        .Do("release " + name, [](WindowSession&) { xdo::MouseUp(); })
        .WaitUntil("the window reads the release on " + name, [this](WindowSession&) { return !pointer_.IsDown(); },
                   kShowcasePatience);
  }

  // Asks for a screenshot of the next frame, saved under the test binaries' folder, and waits until
  // it is saved: the steps after read it as WindowSession::LastScreenshot(). Give every screenshot
  // of a run its own file, so that an earlier one is not taken for it.
  WindowScript& Screenshot(const std::filesystem::path& file) {
    const std::filesystem::path path = std::filesystem::path(BOXING_TEST_BINARY_DIR) / file;
    auto askedAt = std::make_shared<uint64_t>(0);
    return script_
        .Do("screenshot " + file.string(),
            [path, askedAt](WindowSession& s) {
              *askedAt = s.Frames();
              s.RequestScreenshot(path);
            })
        .WaitUntil("the screenshot " + file.string() + " is saved",
                   [path, askedAt](WindowSession& s) { return s.Frames() > *askedAt && s.LastScreenshotPath() == path; },
                   kShowcasePatience);
  }

  // A screenshot's pixel under a point of the engine's screen (the screenshot may be larger).
  Rgb PixelAt(const RgbaImage& image, Vec2 screen) {
    const Input& input = GetInput();
    const int x = static_cast<int>(screen.x * static_cast<float>(image.width) / static_cast<float>(input.ScreenWidth()));
    const int y = image.height - 1 -
                  static_cast<int>(screen.y * static_cast<float>(image.height) / static_cast<float>(input.ScreenHeight()));
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) {
      ADD_FAILURE() << "(" << screen.x << ", " << screen.y << ") is off the " << image.width << "x" << image.height
                    << " screenshot";
      return {};
    }
    const uint8_t* p = image.At(x, y);
    return {p[0], p[1], p[2]};
  }

  // Opens the window on the scene and runs the script from its frames; the window's exit status.
  int Run() {
    WindowOptions options;
    options.title = scene_;
    options.width = width_;
    options.height = height_;
    options.x = 0;
    options.y = 0;
    options.clock = clock_;
    options.mouse = &pointer_;
    options.onFrame = script_.Driver();
    return RunWindow(engine_, options);
  }

 private:
  static EngineOptions PacedEngineOptions(PacedClock*& clock) {
    auto paced = std::make_unique<PacedClock>(PacedClock::kNominalDelta);
    clock = paced.get();
    EngineOptions options;
    options.clock = std::move(paced);
    return options;
  }

  const UIRect* RectOf(const std::string& name) const {
    SceneObject* o = engine_.FindObject(name);
    return o && o->ActiveInHierarchy() ? o->GetComponent<UIRect>() : nullptr;
  }

  // The pointer and the scene files outlive the engine that reads them.
  PointerTouchSource pointer_;
  SceneFileSource files_{BOXING_SOURCE_DIR "/assets"};
  PacedClock* clock_ = nullptr;
  Engine engine_;
  Application& app_;
  WindowScript script_;
  int width_;
  int height_;
  std::string scene_;
};

}  // namespace engine::test
