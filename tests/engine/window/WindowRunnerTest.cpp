// The desktop window on a virtual X display: what it shows and how the real mouse and keyboard
// reach the engine. The suite is named "window" so that runs which cannot open windows (the
// sanitizer preset) can leave these tests out by name.
#include "engine/window/WindowRunner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "VirtualDisplay.h"
#include "WindowScript.h"
#include "WindowTestScene.h"
#include "ReloadFiles.h"
#include "engine/asset/AssetDatabase.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneFileSource.h"
#include "engine/scene/SceneManager.h"
#include "engine/window/WindowSession.h"

#include <SDL.h>

namespace engine {
namespace {

using test::WindowScript;
namespace xdo = test::xdo;

// An image file decoded into memory as four bytes a pixel (red, green, blue, alpha), rows from the
// top down, whatever channels the file itself has. The pixel checks below rely on that fixed
// layout: in an image 360 wide, pixel (180, 320) starts at byte (320 * 360 + 180) * 4 = 461520.
struct Png {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> pixels;
  bool Load(const std::filesystem::path& path) {
    int channels = 0;
    // The final 4 makes stb_image give four channels whatever the file holds, while channels
    // receives the file's own count. A null result means the file could not be read or decoded,
    // and pixels is then left as it was.
    unsigned char* data = stbi_load(path.string().c_str(), &width, &height, &channels, 4);
    if (!data) return false;
    // Copied into the vector so that stb's buffer can be freed at once. The cast comes first so
    // that the product is worked out in size_t and not in int.
    pixels.assign(data, data + static_cast<size_t>(width) * height * 4);
    stbi_image_free(data);
    return true;
  }
  // (x, y) from the top left.
  const unsigned char* At(int x, int y) const { return pixels.data() + (static_cast<size_t>(y) * width + x) * 4; }
};

int CountPixels(const Png& png, bool (*test)(const unsigned char*)) {
  int n = 0;
  for (int y = 0; y < png.height; ++y) {
    for (int x = 0; x < png.width; ++x) n += test(png.At(x, y)) ? 1 : 0;
  }
  return n;
}

// Compares red, green and blue each by itself and ignores alpha. A float channel is scaled to a
// byte first: 0.5 becomes 127.5, rounds to 128, and with the default tolerance bytes 125 to 131
// pass.
bool Near(const unsigned char* p, Color c, int tolerance = 3) {
  auto channel = [&](int i, float v) { return std::abs(p[i] - static_cast<int>(std::lround(v * 255.0f))) <= tolerance; };
  return channel(0, c.r) && channel(1, c.g) && channel(2, c.b);
}

// A lit surface of a red object: strongly red, little green or blue.
bool Reddish(const unsigned char* p) { return p[0] > 80 && p[1] < 40 && p[2] < 40; }
// A lit surface of the body's colour: its channels in the body colour's proportions.
bool BodyColoured(const unsigned char* p) {
  // Keeps the divisions below away from zero and from dark pixels, whose ratios are too coarse: at
  // a red of 60 one step of green moves the ratio by 1/60, about 0.017, well inside the 0.06
  // allowed.
  if (p[0] < 60) return false;
  // Light that dims all channels alike leaves these ratios as they are: (200, 100, 50) and (100,
  // 50, 25) both give 0.5 and 0.25. So the body is found in shade as well as in full light.
  const float g = static_cast<float>(p[1]) / p[0];
  const float b = static_cast<float>(p[2]) / p[0];
  return std::abs(g - test::kBodyColor.g / test::kBodyColor.r) < 0.06f &&
         std::abs(b - test::kBodyColor.b / test::kBodyColor.r) < 0.06f;
}
// A cyan spark blended over the sky.
bool Sparkish(const unsigned char* p) { return p[0] < 80 && p[1] > 150 && p[2] > 150; }


// Gives the window tests an X display, the same small window and a folder for their screenshots.
// Skipping in SetUp also keeps the test's body from running.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::VirtualDisplay::Ensure()) GTEST_SKIP() << "no X display (neither Xvfb nor DISPLAY)";
  }
  static WindowOptions Options(const test::WindowTestEngine& e) {
    WindowOptions o;
    o.title = "window test";
    o.width = 360;
    o.height = 640;
    o.x = 0;
    o.y = 0;
    o.clock = e.clock;
    return o;
  }
  static std::filesystem::path OutputPath(const std::string& name) {
    return std::filesystem::path(BOXING_TEST_BINARY_DIR) / "window" / name;
  }
};
using window = WindowTest;

TEST_F(window, AScreenshotShowsTheSceneTheHealthBarTheHudAndTheOverlay) {
  test::WindowTestEngine e;
  WindowOptions options = Options(e);
  const std::filesystem::path path = OutputPath("screenshot.png");
  // A picture left by an earlier run would otherwise load below even if this run saved none.
  std::filesystem::remove(path);
  options.screenshotPath = path;
  options.screenshotAfterSeconds = 1.0;
  options.quitAfterSeconds = 1.5;
  ASSERT_EQ(RunWindow(*e.engine, options), 0);
  std::cout << "screenshot: " << path.string() << "\n";

  Png png;
  ASSERT_TRUE(png.Load(path)) << path;
  ASSERT_EQ(png.width, 360);
  ASSERT_EQ(png.height, 640);
  // The crosshair in the middle, drawn over the enemy.
  EXPECT_TRUE(Near(png.At(180, 320), test::kCrosshairColor));
  EXPECT_GT(CountPixels(png, Reddish), 2000) << "the enemy's box";
  EXPECT_GT(CountPixels(png, BodyColoured), 500) << "the skinned body";
  EXPECT_GT(CountPixels(png, Sparkish), 30) << "the particles";
  // The button at the bottom centre.
  EXPECT_TRUE(Near(png.At(180, 640 - static_cast<int>(test::kButtonY)), test::kButtonColor));
  // The overlay hook's box, from the top left.
  EXPECT_TRUE(Near(png.At(22, 22), test::kOverlayColor));
  EXPECT_GT(e.engine->FindComponent<test::OverlayProbe>()->draws, 0);
  // The health bar over the enemy is half full: its left half shows, its right half does not.
  const Camera* camera = Camera::Main(*e.engine);
  ASSERT_NE(camera, nullptr);
  const SceneObject* enemy = e.engine->FindObject("Enemy");
  // The bar is looked for 1.4 above the enemy's position. The screen point counts y from the
  // bottom while the picture counts rows from the top, so the next line flips it: a y of 400.4
  // rounds to 400 and becomes row 240.
  const Vec3 bar = camera->WorldToScreenPoint(enemy->Node().Position() + Vec3{0.0f, 1.4f, 0.0f});
  const int barY = 640 - static_cast<int>(std::lround(bar.y));
  EXPECT_TRUE(Near(png.At(static_cast<int>(bar.x) - 30, barY), test::kHealthColor));
  EXPECT_FALSE(Near(png.At(static_cast<int>(bar.x) + 30, barY), test::kHealthColor));
}

// Each axis is tested by itself, so points 1.5 apart in both x and y still count as near. The
// default leaves room for positions that fall on whole pixels.
bool NearPoint(Vec2 a, Vec2 b, float tolerance = 1.5f) {
  return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance;
}

TEST_F(window, TheRealMouseClicksAButtonAndItsDragsReachTheEngineAsTheFirstFinger) {
  test::WindowTestEngine e;
  WindowOptions options = Options(e);
  auto rec = [&] { return e.Recorder(); };
  const Vec2 button{180.0f, test::kButtonY};
  const Vec2 from{100.0f, 400.0f};
  const Vec2 middle{180.0f, 350.0f};
  const Vec2 to{260.0f, 300.0f};
  WindowScript script;
  // The mouse is moved from outside the engine, so its events arrive in some later frame. Each
  // press and release is therefore followed by a wait for its effect; without the waits a press
  // and its release could reach the engine together. The counts go on from the first press: the
  // drag's press is the second Began and its release the second Ended.
  script.WaitFrames(2)
      .Do("move onto the button", [&](WindowSession& s) { EXPECT_TRUE(xdo::MouseTo(s, button)); })
      .Do("press", [](WindowSession&) { EXPECT_TRUE(xdo::MouseDown()); })
      .WaitUntil("the press began", [&](WindowSession&) { return rec()->Count(TouchPhase::Began) == 1; })
      .Do("release", [](WindowSession&) { EXPECT_TRUE(xdo::MouseUp()); })
      .WaitUntil("the button clicked", [&](WindowSession&) { return rec()->clicks == 1; })
      .Do("move away", [&](WindowSession& s) { EXPECT_TRUE(xdo::MouseTo(s, from)); })
      .Do("press", [](WindowSession&) { EXPECT_TRUE(xdo::MouseDown()); })
      .WaitUntil("the drag began", [&](WindowSession&) { return rec()->Count(TouchPhase::Began) == 2; })
      .Do("drag", [&](WindowSession& s) { EXPECT_TRUE(xdo::MouseTo(s, middle)); })
      .WaitUntil("the finger moved halfway", [&](WindowSession&) {
        // Null until the first move is recorded. Only the latest move is compared, because one
        // drag may be reported as several moves on the way.
        const Touch* t = rec()->Last(TouchPhase::Moved);
        return t && NearPoint(t->position, middle);
      })
      .Do("drag on", [&](WindowSession& s) { EXPECT_TRUE(xdo::MouseTo(s, to)); })
      .WaitUntil("the finger moved on", [&](WindowSession&) {
        const Touch* t = rec()->Last(TouchPhase::Moved);
        return t && NearPoint(t->position, to);
      })
      .Do("release", [](WindowSession&) { EXPECT_TRUE(xdo::MouseUp()); })
      .WaitUntil("the drag ended", [&](WindowSession&) { return rec()->Count(TouchPhase::Ended) == 2; });
  options.onFrame = script.Driver();
  ASSERT_EQ(RunWindow(*e.engine, options), 0);
  ASSERT_TRUE(script.Succeeded()) << script.Failure();

  const test::WindowRecorder& r = *rec();
  EXPECT_EQ(r.clicks, 1) << "a drag that begins off the button does not click it";
  std::vector<Vec2> began;
  for (const Touch& t : r.touches) {
    EXPECT_EQ(t.index, 0) << "the mouse is the first finger";
    if (t.phase == TouchPhase::Began) began.push_back(t.position);
  }
  ASSERT_EQ(began.size(), 2u);
  EXPECT_TRUE(NearPoint(began[0], button));
  EXPECT_TRUE(NearPoint(began[1], from));
  EXPECT_TRUE(NearPoint(r.Last(TouchPhase::Ended)->position, to));
  // Between its press and its release the drag's moves add up to the way it went.
  Vec2 travelled;
  // Summing starts at the press near the drag's start and not at the one on the button. The Began
  // entry's own delta is left out; the moves and the release count. The total should be (260 -
  // 100, 300 - 400) = (160, -100).
  bool dragging = false;
  for (const Touch& t : r.touches) {
    if (t.phase == TouchPhase::Began) dragging = NearPoint(t.position, from);
    if (dragging && t.phase != TouchPhase::Began) travelled = travelled + t.deltaPosition;
  }
  EXPECT_TRUE(NearPoint(travelled, to - from)) << travelled.x << ", " << travelled.y;
}

TEST_F(window, FingersOfATouchScreenAreTouchesAfterTheMouse) {
  test::WindowTestEngine e;
  WindowOptions options = Options(e);
  auto rec = [&] { return e.Recorder(); };
  // Puts a finger event straight into SDL's queue, for the window to read like one from a touch
  // screen. SDL gives x and y as fractions of the window, from 0 to 1 with y downwards. The finger
  // id 42 is arbitrary; the checks below look for the engine's own touch index, 1.
  auto finger = [](WindowSession& s, Uint32 type, float x, float y) {
    SDL_Event ev{};
    ev.type = type;
    ev.tfinger.touchId = 1;
    ev.tfinger.fingerId = 42;
    ev.tfinger.x = x;
    ev.tfinger.y = y;
    ev.tfinger.pressure = 1.0f;
    ev.tfinger.windowID = SDL_GetWindowID(s.Window().Window());
    EXPECT_EQ(SDL_PushEvent(&ev), 1);
  };
  // True when the engine's current touches are exactly these, in this order. The count is compared
  // first, which also keeps GetTouch within range.
  auto frameHas = [&](std::initializer_list<std::pair<int, TouchPhase>> wanted) {
    const Input& input = *e.engine->Service<Input>();
    if (input.TouchCount() != static_cast<int>(wanted.size())) return false;
    int i = 0;
    for (const auto& [index, phase] : wanted) {
      const Touch& t = input.GetTouch(i++);
      if (t.index != index || t.phase != phase) return false;
    }
    return true;
  };
  WindowScript script;
  script.WaitFrames(2)
      .Do("mouse down", [&](WindowSession& s) {
        EXPECT_TRUE(xdo::MouseTo(s, {50.0f, 50.0f}));
        EXPECT_TRUE(xdo::MouseDown());
      })
      .WaitUntil("the mouse held", [&](WindowSession&) { return e.engine->Service<Input>()->PointerHeld(); })
      .Do("finger down", [&](WindowSession& s) { finger(s, SDL_FINGERDOWN, 0.25f, 0.75f); })
      .WaitUntil("mouse then finger", [&](WindowSession&) {
        return frameHas({{0, TouchPhase::Stationary}, {1, TouchPhase::Began}});
      })
      .Do("finger moves", [&](WindowSession& s) { finger(s, SDL_FINGERMOTION, 0.5f, 0.5f); })
      .WaitUntil("the finger moved", [&](WindowSession&) { return rec()->Last(TouchPhase::Moved, 1) != nullptr; })
      .Do("finger up", [&](WindowSession& s) { finger(s, SDL_FINGERUP, 0.5f, 0.5f); })
      .WaitUntil("the finger ended", [&](WindowSession&) { return rec()->Last(TouchPhase::Ended, 1) != nullptr; })
      .Do("mouse up", [](WindowSession&) { EXPECT_TRUE(xdo::MouseUp()); })
      .WaitUntil("the mouse ended", [&](WindowSession&) { return rec()->Last(TouchPhase::Ended, 0) != nullptr; });
  options.onFrame = script.Driver();
  ASSERT_EQ(RunWindow(*e.engine, options), 0);
  ASSERT_TRUE(script.Succeeded()) << script.Failure();
  const test::WindowRecorder& r = *rec();
  // Fractions of the window from its top left, in pixels from the bottom left.
  EXPECT_TRUE(NearPoint(r.Last(TouchPhase::Began, 1)->position, {90.0f, 160.0f}));
  // The finger lands at 0.25 * 360 = 90 and (1 - 0.75) * 640 = 160, and lifts at 0.5 of each,
  // (180, 320). Its one move therefore covers (90, 160), upwards because going from 0.75 to 0.5
  // goes up the window.
  EXPECT_TRUE(NearPoint(r.Last(TouchPhase::Ended, 1)->position, {180.0f, 320.0f}));
  EXPECT_TRUE(NearPoint(r.Last(TouchPhase::Moved, 1)->deltaPosition, {90.0f, 160.0f}));
}

TEST_F(window, EscPausesTheFramesAndTheTouchesAndResumesThem) {
  test::WindowTestEngine e;
  WindowOptions options = Options(e);
  auto rec = [&] { return e.Recorder(); };
  uint64_t pausedAt = 0;
  double pausedSeconds = 0.0;
  WindowScript script;
  script.WaitFrames(2)
      .Do("point into the window", [&](WindowSession& s) { EXPECT_TRUE(xdo::MouseTo(s, {180.0f, 320.0f})); })
      .Do("Esc", [](WindowSession&) { EXPECT_TRUE(xdo::Key("Escape")); })
      .WaitUntil("paused", [](WindowSession& s) { return s.Paused(); })
      .Do("note the frame", [&](WindowSession&) { pausedAt = e.engine->GetTime().FrameCount(); })
      .Do("click while paused", [](WindowSession&) {
        EXPECT_TRUE(xdo::MouseDown());
        EXPECT_TRUE(xdo::MouseUp());
      })
      .WaitFrames(10)
      .Do("note the time", [&](WindowSession& s) { pausedSeconds = s.Seconds(); })
      .WaitUntil("a while", [&](WindowSession& s) { return s.Seconds() > pausedSeconds + 0.2; })
      .Do("no frame ran", [&](WindowSession&) { EXPECT_EQ(e.engine->GetTime().FrameCount(), pausedAt); })
      .Do("Esc", [](WindowSession&) { EXPECT_TRUE(xdo::Key("Escape")); })
      .WaitUntil("running again", [&](WindowSession& s) {
        // The count must have moved as well: the pause flag alone could clear before a frame has
        // run, and the next step expects exactly one.
        return !s.Paused() && e.engine->GetTime().FrameCount() > pausedAt;
      })
      .Do("the pause is not a frame", [&](WindowSession&) {
        EXPECT_EQ(e.engine->GetTime().FrameCount(), pausedAt + 1);
        // The time spent paused, more than 0.2 seconds, must not show up as one long frame: the
        // first one after it has the nominal length.
        EXPECT_FLOAT_EQ(e.engine->GetTime().RealDelta(), static_cast<float>(PacedClock::kNominalDelta));
      })
      .WaitFrames(5);
  options.onFrame = script.Driver();
  ASSERT_EQ(RunWindow(*e.engine, options), 0);
  ASSERT_TRUE(script.Succeeded()) << script.Failure();
  EXPECT_EQ(rec()->pauses, (std::vector<bool>{true, false}));
  EXPECT_EQ(rec()->Count(TouchPhase::Began), 0) << "a click while paused does not reach the game";
}

// What a browser's page does when it is hidden and shown: as minimising the window does. A pause
// chosen by the player outlasts the page coming back.
TEST_F(window, HidingPausesUntilShownButAPauseByHandStays) {
  test::WindowTestEngine e;
  WindowOptions options = Options(e);
  auto rec = [&] { return e.Recorder(); };
  WindowScript script;
  script.WaitFrames(2)
      .Do("hide", [](WindowSession& s) { s.SetHidden(true); })
      .Do("paused", [](WindowSession& s) { EXPECT_TRUE(s.Paused()); })
      .Do("show", [](WindowSession& s) { s.SetHidden(false); })
      .Do("running", [](WindowSession& s) { EXPECT_FALSE(s.Paused()); })
      .WaitFrames(2)
      .Do("pause by hand, hide, show", [](WindowSession& s) {
        // Paused by hand already, the hide and the show must change nothing: showing may undo only
        // a pause that hiding made.
        s.SetPaused(true);
        s.SetHidden(true);
        s.SetHidden(false);
      })
      .Do("still paused", [](WindowSession& s) { EXPECT_TRUE(s.Paused()); })
      .Do("resume", [](WindowSession& s) { s.SetPaused(false); })
      .WaitFrames(2);
  options.onFrame = script.Driver();
  ASSERT_EQ(RunWindow(*e.engine, options), 0);
  ASSERT_TRUE(script.Succeeded()) << script.Failure();
  // The first pair is the hide and the show, the second the pause by hand and the resume. The hide
  // and show inside the manual pause add no entry.
  EXPECT_EQ(rec()->pauses, (std::vector<bool>{true, false, true, false}));
}

// A host that calls the frames itself (a browser's animation frames) gets the same run as Run's
// loop: frames while Step says so, then End's quit.
TEST_F(window, TheLoopInStepsRunsFramesUntilQuitThenEnds) {
  test::WindowTestEngine e;
  WindowOptions options = Options(e);
  options.onFrame = [](WindowSession& s) {
    if (s.Frames() == 5) s.RequestQuit();
  };
  auto session = std::make_unique<WindowSession>(*e.engine, options);
  std::string error;
  ASSERT_TRUE(session->Open(error)) << error;
  ASSERT_TRUE(session->Begin());
  int steps = 0;
  while (session->Step()) ++steps;
  // Only steps that return true are counted. The first four do; the fifth runs frame 5, in which
  // the quit is asked for, and returns false. So there are four counted steps but five frames.
  EXPECT_EQ(steps, 4);
  EXPECT_EQ(session->Frames(), 5u);
  EXPECT_FALSE(session->Step()) << "a run that is over stays over";
  EXPECT_EQ(session->End(), 0);
  EXPECT_EQ(e.engine->GetTime().FrameCount(), 5u);
}

// A scene read from a "file" that can be made to fail, as an edited scene file with an error would.
class FlakySceneSource final : public SceneSource {
 public:
  bool broken = false;
  bool Contains(const std::string& name) const override { return name == "Flaky"; }
  std::unique_ptr<PreparedScene> Prepare(const std::string&, std::string& error) override {
    if (broken) {
      error = "Flaky.json: object \"Enemy\": unknown field \"colour\"";
      return nullptr;
    }
    struct Prepared final : PreparedScene {
      void Instantiate(Engine& engine) override { test::BuildWindowTestScene(engine); }
    };
    return std::make_unique<Prepared>();
  }
};

TEST_F(window, F5ReloadsTheSceneAndABadFileShowsItsErrorWhileTheSceneGoesOn) {
  test::WindowTestEngine e("");
  FlakySceneSource source;
  e.engine->Scenes().AddSource(source);
  ASSERT_TRUE(e.engine->Scenes().LoadNow(*e.engine, "Flaky", SceneLoadMode::Replace));
  WindowOptions options = Options(e);
  const test::WindowRecorder* first = e.Recorder();
  int loads = 0;
  WindowScript script;
  script.WaitFrames(2)
      .Do("break the file, F5", [&](WindowSession& s) {
        // Noted before the key press. A failed load does not count, so the later wait expects just
        // one more than this.
        loads = e.engine->Scenes().LoadCount();
        source.broken = true;
        EXPECT_TRUE(xdo::MouseTo(s, {180.0f, 320.0f}));
        EXPECT_TRUE(xdo::Key("F5"));
      })
      .WaitUntil("the error shows", [](WindowSession& s) { return s.Reloader().HasError(); })
      .WaitFrames(5)
      .Do("the scene goes on", [&](WindowSession& s) {
        EXPECT_EQ(e.Recorder(), first);
        EXPECT_EQ(e.engine->Scenes().LoadCount(), loads);
        EXPECT_NE(s.Reloader().Error().find("unknown field"), std::string::npos) << s.Reloader().Error();
        s.RequestScreenshot(OutputPath("scene-error.png"));
      })
      .WaitFrames(2)
      .Do("fix the file, F5", [&](WindowSession&) {
        source.broken = false;
        EXPECT_TRUE(xdo::Key("F5"));
      })
      .WaitUntil("reloaded", [&](WindowSession& s) {
        return !s.Reloader().HasError() && e.engine->Scenes().LoadCount() == loads + 1;
      });
  options.onFrame = script.Driver();
  ASSERT_EQ(RunWindow(*e.engine, options), 0);
  ASSERT_TRUE(script.Succeeded()) << script.Failure();
  EXPECT_NE(e.Recorder(), nullptr);
  EXPECT_NE(e.Recorder(), first) << "the scene was built again";
  EXPECT_EQ(e.engine->Scenes().ActiveSceneName(), "Flaky");
}

// A scene file with a camera and a box of the given colour.
void WriteBoxScene(const std::filesystem::path& file, const char* colour) {
  std::filesystem::create_directories(file.parent_path());
  // Closed when the function returns, so the whole text is in the file before the caller presses
  // F5. The colour is put between the quotes that end the first raw string and begin the second.
  std::ofstream out(file);
  out << R"({ "objects": [
    { "name": "Camera", "tag": "MainCamera", "position": [0, 1, -4],
      "components": [ { "type": "Camera", "fields": { "backgroundColor": "#000000" } } ] },
    { "name": "Box", "position": [0, 1, 0],
      "components": [ { "type": "ProceduralMesh", "fields": { "shape": "Box", "size": [3, 3, 0.2], "color": ")"
      << colour << R"(" } } ] }
  ] })";
}

TEST_F(window, F5ReadsTheSceneFileFromDiskAgain) {
  const std::filesystem::path assets = OutputPath("assets");
  const std::filesystem::path file = assets / "scenes" / "Box.json";
  WriteBoxScene(file, "#FF0000");
  test::WindowTestEngine e("");
  SceneFileSource files(assets.string());
  e.engine->Scenes().AddSource(files);
  ASSERT_TRUE(e.engine->Scenes().LoadNow(*e.engine, "Box", SceneLoadMode::Replace));
  WindowOptions options = Options(e);
  // Otherwise saving the file could start a reload by itself, and the test could not tell that the
  // key did it.
  options.reloadOnSave = false;  // F5 alone
  // The box fills the middle of the screen; the lighting leaves one channel standing out.
  auto middle = [](WindowSession& s) { return s.LastScreenshot().At(180, 320); };
  WindowScript script;
  script.WaitFrames(2)
      .Do("screenshot", [](WindowSession& s) { s.RequestScreenshot(OutputPath("box-red.png")); })
      .WaitFrames(1)
      .Do("red", [&](WindowSession& s) {
        // The red box gives no blue at all, so after the edit the two checks swap: no red and a
        // clear blue. The brightness depends on the light, hence a floor of 60 and not an exact
        // value.
        EXPECT_GT(middle(s)[0], 60);
        EXPECT_EQ(middle(s)[2], 0);
      })
      .Do("edit the file, F5", [&](WindowSession& s) {
        WriteBoxScene(file, "#0000FF");
        EXPECT_TRUE(xdo::MouseTo(s, {180.0f, 320.0f}));
        EXPECT_TRUE(xdo::Key("F5"));
      })
      .WaitUntil("reloaded", [&](WindowSession&) { return e.engine->Scenes().LoadCount() == 2; })
      .WaitFrames(1)
      .Do("screenshot", [](WindowSession& s) { s.RequestScreenshot(OutputPath("box-blue.png")); })
      .WaitFrames(1)
      .Do("blue", [&](WindowSession& s) {
        EXPECT_EQ(middle(s)[0], 0);
        EXPECT_GT(middle(s)[2], 60);
      })
      .Do("break the file, F5", [&](WindowSession&) {
        // The unnamed stream is closed at the end of this statement, so the cut-off JSON is on
        // disk before the key is pressed.
        std::ofstream(file) << "{ \"objects\": [ ";
        EXPECT_TRUE(xdo::Key("F5"));
      })
      .WaitUntil("the error shows", [](WindowSession& s) { return s.Reloader().HasError(); })
      .Do("screenshot", [](WindowSession& s) { s.RequestScreenshot(OutputPath("box-broken.png")); })
      .WaitFrames(1)
      .Do("still blue", [&](WindowSession& s) {
        EXPECT_NE(s.Reloader().Error().find("Box"), std::string::npos) << s.Reloader().Error();
        EXPECT_GT(middle(s)[2], 60);
        EXPECT_EQ(e.engine->Scenes().LoadCount(), 2);
      });
  options.onFrame = script.Driver();
  ASSERT_EQ(RunWindow(*e.engine, options), 0);
  ASSERT_TRUE(script.Succeeded()) << script.Failure();
}

TEST_F(window, ResizingTheWindowResizesTheScreenAndTheHudFollows) {
  test::WindowTestEngine e;
  WindowOptions options = Options(e);
  const Input& input = *e.engine->Service<Input>();
  WindowScript script;
  script.WaitFrames(2)
      .Do("the starting screen", [&](WindowSession&) {
        EXPECT_EQ(input.ScreenWidth(), 360);
        EXPECT_EQ(input.ScreenHeight(), 640);
      })
      .Do("resize", [](WindowSession& s) { EXPECT_TRUE(xdo::Resize(s, 300, 500)); })
      .WaitUntil("the screen follows", [&](WindowSession&) {
        // The new size reaches the engine through the window system, some time after the request.
        // The two frames waited next let the HUD be laid out and drawn at it before the picture is
        // taken.
        return input.ScreenWidth() == 300 && input.ScreenHeight() == 500;
      })
      .WaitFrames(2)
      .Do("screenshot", [&](WindowSession& s) { s.RequestScreenshot(OutputPath("resized.png")); })
      .WaitFrames(1);
  options.onFrame = script.Driver();
  ASSERT_EQ(RunWindow(*e.engine, options), 0);
  ASSERT_TRUE(script.Succeeded()) << script.Failure();

  const UIRect* crosshair = e.engine->FindObject("Crosshair")->GetComponent<UIRect>();
  // Half of 300 x 500. Had the layout kept the starting size, the centre would be (180, 320).
  EXPECT_TRUE(NearPoint(crosshair->ScreenRect().Center(), {150.0f, 250.0f}, 0.01f));
  const UIRect* label = e.engine->FindObject("LevelLabel")->GetComponent<UIRect>();
  // The label sits 40 below the top, and screen y counts from the bottom, so it should be at 460.
  EXPECT_NEAR(label->ScreenRect().Center().y, 500.0f - 40.0f, 0.01f);
  Png png;
  ASSERT_TRUE(png.Load(OutputPath("resized.png")));
  ASSERT_EQ(png.width, 300);
  ASSERT_EQ(png.height, 500);
  EXPECT_TRUE(Near(png.At(150, 250), test::kCrosshairColor));
}

TEST_F(window, F1ShowsTheFrameTimesOfTheEnginesPhases) {
  test::WindowTestEngine e;
  WindowOptions options = Options(e);
  WindowScript script;
  script.WaitFrames(2)
      .Do("F1", [](WindowSession& s) {
        EXPECT_FALSE(s.FrameTimesShown());
        EXPECT_TRUE(xdo::MouseTo(s, {180.0f, 320.0f}));
        EXPECT_TRUE(xdo::Key("F1"));
      })
      .WaitUntil("the panel shows", [](WindowSession& s) { return s.FrameTimesShown(); })
      .WaitFrames(FrameTimings::kWindow)
      .Do("every phase was timed", [](WindowSession& s) {
        // Not how long they take: only that each was seen and that they fit in their frames.
        const FrameTimings& t = s.Timings();
        EXPECT_EQ(t.Frames(), FrameTimings::kWindow);
        double sum = 0.0;
        for (FramePhase phase : {FramePhase::Fixed, FramePhase::Input, FramePhase::Update, FramePhase::Late,
                                 FramePhase::EndOfFrame, FramePhase::DrawScene, FramePhase::DrawUi,
                                 FramePhase::Present}) {
          EXPECT_GT(t.Average(phase), 0.0) << FramePhaseName(phase);
          sum += t.Average(phase);
        }
        // Phases that overlapped or were counted twice could add up to more than the frame. The
        // factor 1.0001 only allows for rounding in the sums.
        EXPECT_LE(sum, t.AverageFrame() * 1.0001);
        s.RequestScreenshot(OutputPath("frame-times.png"));
      })
      .WaitFrames(1);
  options.onFrame = script.Driver();
  ASSERT_EQ(RunWindow(*e.engine, options), 0);
  ASSERT_TRUE(script.Succeeded()) << script.Failure();
}

TEST_F(window, TheEnginesTargetFrameRatePacesTheWindow) {
  test::WindowTestEngine e;
  WindowOptions options = Options(e);
  WindowScript script;
  // The target is changed while the window runs, so the pacing must be worked out again; the two
  // frames waited after it give it time to be.
  script.Do("target 30 fps", [&](WindowSession&) { e.engine->GetTime().SetTargetFrameRate(30); })
      .WaitFrames(2)
      .Do("paced to 30", [](WindowSession& s) {
        // At a target of 30 the window waits by time, at least 1/30 or about 0.033 seconds a
        // frame, and the swap does not wait for the display.
        EXPECT_EQ(s.Pacing().swapInterval, 0);
        EXPECT_DOUBLE_EQ(s.Pacing().minFrameSeconds, 1.0 / 30.0);
      })
      .Do("no target", [&](WindowSession&) { e.engine->GetTime().SetTargetFrameRate(-1); })
      .WaitFrames(2)
      .Do("vsync or as fast as it can", [](WindowSession& s) {
        // An interval of 1 is vsync and 0 is none; both are accepted because it depends on the
        // display's driver. With no target there is no shortest frame time.
        EXPECT_LE(s.Pacing().swapInterval, 1);
        EXPECT_DOUBLE_EQ(s.Pacing().minFrameSeconds, 0.0);
      });
  options.onFrame = script.Driver();
  ASSERT_EQ(RunWindow(*e.engine, options), 0);
  ASSERT_TRUE(script.Succeeded()) << script.Failure();
}

TEST_F(window, WithoutADisplayRunWindowLogsWhyAndReturnsOne) {
  test::WindowTestEngine e;
  // Copied into a string, because setenv may change the memory getenv points to.
  const std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
  setenv("DISPLAY", ":4095", 1);  // no server there
  LogCapture log;
  const int code = RunWindow(*e.engine, Options(e));
  // Put back before the checks: the display is set up once for the process, so later tests in it
  // would otherwise find no server.
  setenv("DISPLAY", display.c_str(), 1);
  EXPECT_EQ(code, 1);
  EXPECT_TRUE(log.Contains("Window: cannot")) << "the reason is logged";
  e.engine->RunFrame();  // the engine is left as it was: headless frames still run
  // Just this frame has run, so the failed RunWindow ran none.
  EXPECT_EQ(e.engine->GetTime().FrameCount(), 1u);
}

// The Ring scene from its own assets folder, read through a database of its own.
struct ReloadWindow {
  // Built from top to bottom: the folder writes its files, the database and the scene source take
  // its path, and the engine comes last. Destruction runs the other way, so the engine goes before
  // the source it reads scenes from.
  test::ReloadFolder folder;
  AssetDatabase assets;
  SceneFileSource files;
  test::WindowTestEngine e{""};
  explicit ReloadWindow(const std::filesystem::path& root)
      : folder(root), assets(folder.Root().string()), files(folder.Root().string(), assets) {
    e.engine->Scenes().AddSource(files);
    EXPECT_TRUE(e.engine->Scenes().LoadNow(*e.engine, "Ring", SceneLoadMode::Replace));
  }
};

TEST_F(window, F5ReadsAnEditedVariableAssetAfresh) {
  ReloadWindow r(OutputPath("f5-assets"));
  WindowOptions options = Options(r.e);
  options.assets = &r.assets;
  options.reloadOnSave = false;
  Engine& engine = *r.e.engine;
  WindowScript script;
  script.WaitFrames(2)
      .Do("edit the asset, F5", [&](WindowSession& s) {
        // No watch exists with reloadOnSave off, so the new value can come only from the key.
        EXPECT_EQ(s.Watch(), nullptr);
        EXPECT_EQ(test::ProbeValue(engine), 3.0f);
        r.folder.WriteNumber(6);
        EXPECT_TRUE(xdo::MouseTo(s, {180.0f, 320.0f}));
        EXPECT_TRUE(xdo::Key("F5"));
      })
      .WaitUntil("read afresh", [&](WindowSession&) { return test::ProbeValue(engine) == 6.0f; });
  options.onFrame = script.Driver();
  ASSERT_EQ(RunWindow(engine, options), 0);
  ASSERT_TRUE(script.Succeeded()) << script.Failure();
}

TEST_F(window, SavingAWatchedFileReloadsTheSceneAndABadSaveShowsItsError) {
  ReloadWindow r(OutputPath("watched-assets"));
  WindowOptions options = Options(r.e);
  options.assets = &r.assets;  // and its folder is watched
  Engine& engine = *r.e.engine;
  // Set in one step and compared in a later one, so it must outlive both. It is taken after the
  // first reload, because that one has built a new probe.
  const test::ReloadProbe* probe = nullptr;
  WindowScript script;
  script.WaitFrames(2)
      .Do("save the asset", [&](WindowSession& s) {
        ASSERT_NE(s.Watch(), nullptr);
        EXPECT_EQ(s.Watch()->Folder(), r.folder.Root());
        r.folder.WriteNumber(7);
      })
      .WaitUntil("reloaded with it", [&](WindowSession&) { return test::ProbeValue(engine) == 7.0f; })
      .Do("save a bad one", [&](WindowSession&) {
        probe = test::FindProbe(engine);
        r.folder.Write("numbers/Power.json", R"({ "type": "ReloadNumbr" })");
      })
      .WaitUntil("the error shows", [](WindowSession& s) { return s.Reloader().HasError(); })
      .Do("the scene goes on", [&](WindowSession& s) {
        EXPECT_NE(s.Reloader().Error().find("did you mean \"ReloadNumber\""), std::string::npos) << s.Reloader().Error();
        EXPECT_EQ(test::FindProbe(engine), probe);
        EXPECT_EQ(test::ProbeValue(engine), 7.0f);
        s.RequestScreenshot(OutputPath("asset-error.png"));
      })
      .WaitFrames(1)
      .Do("mend it", [&](WindowSession&) {
        r.folder.WriteNumber(2);
      })
      .WaitUntil("reloaded again", [&](WindowSession& s) {
        // A successful reload both clears the error and brings the value in; 2 differs from the 7
        // that stayed during the failure.
        return !s.Reloader().HasError() && test::ProbeValue(engine) == 2.0f;
      });
  options.onFrame = script.Driver();
  ASSERT_EQ(RunWindow(engine, options), 0);
  ASSERT_TRUE(script.Succeeded()) << script.Failure();
}

}  // namespace
}  // namespace engine
