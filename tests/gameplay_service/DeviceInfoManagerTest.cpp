/*
 * Exercises the device profile component: how it classes a screen, sets the frame rate, fills the
 * overlay, scales sprites and wipes the settings store. Each test builds a ProfileRig, which sets
 * the screen size first, then adds the profile inside a batch so that the test's settings are in
 * place when the created hook runs. Measured values can be read straight after that, but the class
 * event comes only when a frame runs. Listeners append to the rig's events list, so it shows both
 * which event fired and how often.
 */
#include "gameplay_service/DeviceInfoManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/object/SceneObject.h"
#include "engine/window/Overlay.h"

namespace com::orvane::gameplay::service {
namespace {

// The order of the members matters: app is initialised from engine, so engine has to be declared
// first. The listeners capture this, so a rig must stay where it was built.
struct ProfileRig {
  engine::Engine engine;
  engine::Application& app;
  std::vector<std::string> events;

  // The size is set here, ahead of AddProfile, because the profile measures the screen as it is
  // created. A later SetScreenSize has no effect on it until ReCalculateDeviceInfo is called.
  explicit ProfileRig(int width, int height, engine::ApplicationOptions options = {})
      : app(engine::Application::Install(engine, std::move(options))) {
    engine::Input::Install(engine).SetScreenSize(width, height);
  }

  // The tag is what makes this the main camera that the profile looks up. orthographicSize is half
  // the height of the view, so 5 gives a view 10 units high.
  engine::Camera& AddCamera(float orthographicSize) {
    engine::SceneObject& o = engine.CreateObject("Camera");
    o.SetTag(engine::Camera::kMainCameraTag);
    engine::Camera& camera = o.AddComponent<engine::Camera>();
    camera.orthographic = true;
    camera.orthographicSize = orthographicSize;
    return camera;
  }

  // Editor values are set before the created hook, as a scene file sets them.
  template <class Setup>
  DeviceInfoManager& AddProfile(Setup&& setup) {
    // Holds the created hook back until EndBatch. Without the batch the hook would run before
    // setup, too late for values it reads, such as targetedFramePerSec or
    // resetPlayerPrefAtBegining.
    engine.BeginBatch();
    DeviceInfoManager& p = engine.CreateObject("DeviceProfile").AddComponent<DeviceInfoManager>();
    // The name is captured by value because the listener outlives this call; the profile is passed
    // as the callback's owner.
    auto note = [this, &p](engine::EventList<>& list, std::string name) {
      list.AddListener(engine::Callback<>::FromCallable([this, name] { events.push_back(name); }, &p));
    };
    note(p.OnAndroidLowEndDevicesEvent, "2:3");
    note(p.OnAndroid10x16DevicesEvent, "10:16");
    note(p.OnAndroid09x16DevicesEvent, "9:16");
    note(p.OnAndroid10x17DevicesEvent, "10:17");
    setup(p);
    engine.EndBatch();
    return p;
  }
  DeviceInfoManager& AddProfile() {
    return AddProfile([](DeviceInfoManager&) {});
  }
};

TEST(DeviceInfoManager, ClassesScreensByTheRatioOfTheirSidesInSinglePrecision) {
  struct Case {
    int w, h;
    const char* event;  // the class's first-frame event, "" for none
    engine::Vec2 aspect, multiplier;
    float uiFactor;
  };
  // The multiplier is width and height over the class's reference size: 360x640 for 9:16, 480x800
  // for 10:16, 600x1024 for 10:17 and 320x480 for 2:3. The sides are not swapped in landscape, so
  // 1920x1080 gives 1920 / 360 and 1080 / 640. uiFactor is the mean of the two: 800x1280 gives
  // 1.667 and 1.6, hence 1.633.
  const Case cases[] = {
      {1080, 1920, "9:16", {9, 16}, {3, 3}, 3},
      {1920, 1080, "9:16", {9, 16}, {1920.0f / 360, 1080.0f / 640}, (1920.0f / 360 + 1080.0f / 640) * 0.5f},
      {1080, 2340, "9:16", {9, 16}, {3, 2340.0f / 640}, (3 + 2340.0f / 640) * 0.5f},
      {800, 1280, "10:16", {10, 16}, {800.0f / 480, 1.6f}, (800.0f / 480 + 1.6f) * 0.5f},
      {600, 1020, "10:17", {10, 17}, {1, 1020.0f / 1024}, (1 + 1020.0f / 1024) * 0.5f},
      {640, 960, "2:3", {2, 3}, {2, 2}, 2},
      {1536, 2048, "", {0, 0}, {0, 0}, 0},
      // 177 / 100 is the float nearest 1.77, which is below the double 1.77: a comparison in double
      // would class it 10:17.
      {100, 177, "9:16", {9, 16}, {100.0f / 360, 177.0f / 640}, (100.0f / 360 + 177.0f / 640) * 0.5f},
      {1000, 1769, "10:17", {10, 17}, {1000.0f / 600, 1769.0f / 1024}, (1000.0f / 600 + 1769.0f / 1024) * 0.5f},
      {1000, 1499, "", {0, 0}, {0, 0}, 0},
  };
  // The 100x177 case tells a float comparison from a double one only while this holds.
  static_assert(static_cast<double>(1.77f) < 1.77);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    ProfileRig rig(c.w, c.h);
    DeviceInfoManager& p = rig.AddProfile();
    const float longSide = static_cast<float>(std::max(c.w, c.h));
    const float shortSide = static_cast<float>(std::min(c.w, c.h));
    EXPECT_EQ(p.GetAspectRatioFactor(), longSide / shortSide);
    EXPECT_EQ(p.GetAspectRatio(), c.aspect);
    EXPECT_FLOAT_EQ(p.m_ScreenSizeMultiplier.x, c.multiplier.x);
    EXPECT_FLOAT_EQ(p.m_ScreenSizeMultiplier.y, c.multiplier.y);
    EXPECT_FLOAT_EQ(p.GetUIPositionFactor(), c.uiFactor);
    EXPECT_EQ(p.IsPortraitMode(), c.w <= c.h);
    EXPECT_TRUE(rig.events.empty()) << "the class event waits for the first frame";
    // Three frames instead of one, so that an event repeated on a later frame would lengthen the
    // list.
    rig.engine.RunFrames(3);
    // For an empty name the first character is the terminator, which makes the expected list
    // empty.
    const std::vector<std::string> expected = *c.event ? std::vector<std::string>{c.event} : std::vector<std::string>{};
    EXPECT_EQ(rig.events, expected) << "once, on the first frame";
  }
  // The boundary itself belongs to the upper class: 1.77f is already 9:16, and 1.769f is still
  // 10:17.
  EXPECT_EQ(ClassifyAspectRatio(1.77f), DeviceAspectClass::Android09x16);
  EXPECT_EQ(ClassifyAspectRatio(1.769f), DeviceAspectClass::Android10x17);
}

TEST(DeviceInfoManager, MeasuresAgainOnlyWhenAskedAndKeepsTheMultiplierBelowEveryClass) {
  ProfileRig rig(1080, 1920);
  DeviceInfoManager& p = rig.AddProfile();
  engine::Input& input = *rig.engine.Service<engine::Input>();
  // 2048 / 1536 is 1.333, less than the 1.5 of the 2:3 class.
  input.SetScreenSize(1536, 2048);
  rig.engine.RunFrame();
  EXPECT_EQ(p.m_ScreenWidth, 1080.0f) << "a new screen size is not followed by itself";
  p.ReCalculateDeviceInfo();
  EXPECT_FLOAT_EQ(p.GetAspectRatioFactor(), 4.0f / 3.0f);
  EXPECT_EQ(p.GetDeviceClass(), DeviceAspectClass::None);
  // The values of the last classed measurement stay. A profile whose first measurement has no
  // class reads zeros instead, as in the 1536x2048 case above.
  EXPECT_EQ(p.GetAspectRatio(), (engine::Vec2{9, 16})) << "unchanged below every class";
  EXPECT_EQ(p.m_ScreenSizeMultiplier, (engine::Vec2{3, 3}));
  EXPECT_EQ(p.GetUIPositionFactor(), 3.0f);
  EXPECT_FALSE(p.IsDevice_iPhone() || p.IsDevice_iPad() || p.IsDevice_iPhoneX());
  input.SetScreenSize(1000, 1000);
  p.ReCalculateDeviceInfo();
  EXPECT_TRUE(p.IsPortraitMode()) << "a square screen is not landscape";
}

TEST(DeviceInfoManager, SetsTheFrameRateTargetWithVerticalSyncOffAndKeepsTheFirstInstance) {
  ProfileRig rig(1080, 1920);
  // Starts at 1 so that the 0 expected below can only come from the profile.
  rig.engine.GetTime().SetVSyncCount(1);
  DeviceInfoManager& first = rig.AddProfile([](DeviceInfoManager& p) { p.targetedFramePerSec = 30; });
  EXPECT_EQ(rig.app.TargetFrameRate(), 30);
  EXPECT_EQ(rig.engine.GetTime().VSyncCount(), 0);
  EXPECT_TRUE(first.Object().SurvivesSceneLoads());
  // The copy is marked for destruction as it is created but exists until a frame runs, so its
  // reference can still be read here. It notes into the same list, where a first frame of its own
  // would add a second 9:16.
  DeviceInfoManager& copy = rig.AddProfile();
  EXPECT_EQ(DeviceInfoManager::Instance.Get(), &first);
  EXPECT_TRUE(copy.Object().IsDestroyPending());
  rig.engine.RunFrame();
  EXPECT_EQ(rig.events, std::vector<std::string>{"9:16"}) << "the copy is gone before its first frame";
}

TEST(DeviceInfoManager, OverlayLinesAreTheSmoothedFrameTimeAndTheGameSpeed) {
  ProfileRig rig(1080, 1920);
  DeviceInfoManager& p = rig.AddProfile();
  // Set by hand to test the formatting apart from the smoothing: 1/60 s is 16.67 ms, shown to one
  // decimal.
  p.deltaTime = 1.0f / 60.0f;
  p.RefreshOverlayLabels();
  const engine::OverlayLabel& fps = p.FrameTimeLabel();
  const engine::OverlayLabel& speed = p.GameSpeedLabel();
  EXPECT_EQ(fps.Text(), "16.7 ms (60 fps)");
  EXPECT_EQ(fps.fontSize, 38.0f) << "(2 x 1920) / 100";
  EXPECT_EQ(fps.color, (engine::Color{0, 1, 0, 1}));
  EXPECT_EQ(fps.align, engine::OverlayAlign::UpperLeft);
  EXPECT_EQ(fps.rect.y, 0.0f);
  EXPECT_EQ(fps.rect.width, 1080.0f);
  EXPECT_EQ(fps.rect.height, 38.0f);
  // The second line starts where the first ends, since the line height equals the font size.
  EXPECT_EQ(speed.rect.y, 38.0f);
  EXPECT_EQ(speed.Text(), "1");
  rig.engine.GetTime().SetTimeScale(0.5f);
  p.deltaTime = 0.05f;
  p.RefreshOverlayLabels();
  EXPECT_EQ(fps.Text(), "50.0 ms (20 fps)");
  EXPECT_EQ(speed.Text(), "0.5");

  // Headless frames are 1/60 s: the smoothed time settles on it.
  p.deltaTime = 0.0f;
  // Starting from 0, the value closes in gradually, hence the many frames. The time scale is still
  // 0.5, so reaching 1/60 also shows that the unscaled frame time is smoothed.
  rig.engine.RunFrames(400);
  EXPECT_NEAR(p.deltaTime, 1.0f / 60.0f, 1e-6f);
  p.RefreshOverlayLabels();
  EXPECT_EQ(fps.Text(), "16.7 ms (60 fps)");

  // Integer division of the font size: (2 x 2340) / 100 = 46.
  rig.engine.Service<engine::Input>()->SetScreenSize(1080, 2340);
  p.ReCalculateDeviceInfo();
  p.RefreshOverlayLabels();
  EXPECT_EQ(fps.fontSize, 46.0f);
}

// Copies each text, because a string_view need not outlast the call. Boxes are ignored, so the
// number of texts is the number of lines drawn.
struct RecordingSink final : engine::OverlaySink {
  std::vector<std::string> texts;
  void DrawText(const engine::OverlayRect&, std::string_view text, float, engine::Color, engine::OverlayAlign) override {
    texts.emplace_back(text);
  }
  void DrawBox(const engine::OverlayRect&, engine::Color) override {}
};

TEST(DeviceInfoManager, DrawsOnlyTheLinesItIsAskedToShow) {
  for (const bool fps : {false, true}) {
    for (const bool speed : {false, true}) {
      ProfileRig rig(1080, 1920);
      RecordingSink sink;
      engine::Overlay::Of(rig.engine).SetSink(&sink);
      rig.engine.SetOverlayEnabled(true);
      rig.AddProfile([&](DeviceInfoManager& p) {
        p.showFPS = fps;
        p.showGameSpeed = speed;
      });
      rig.engine.RunFrame();
      ASSERT_EQ(sink.texts.size(), (fps ? 1u : 0u) + (speed ? 1u : 0u));
      if (fps) {
        // Only the fixed part is looked for, as the smoothed time has not settled after one frame.
        EXPECT_NE(sink.texts.front().find(" ms ("), std::string::npos);
      }
      if (speed) {
        // The speed is drawn after the frame time, hence front and back; with one line shown both
        // are the same element.
        EXPECT_EQ(sink.texts.back(), "1");
      }
      // The sink is declared after the rig and destroyed before it, so it is detached while it
      // still exists.
      engine::Overlay::Of(rig.engine).SetSink(nullptr);
    }
  }
}

TEST(DeviceInfoManager, SpriteScaleFillsTheMainCamerasViewInBothOrientations) {
  struct Case {
    int w, h;
    engine::Vec3 expected;
  };
  // Orthographic size 5: the view is 10 high. Portrait r = 2: 5 wide. Landscape r = 2: 20 wide.
  for (const Case& c : {Case{1000, 2000, {5, 10, 1}}, Case{2000, 1000, {20, 10, 1}}}) {
    ProfileRig rig(c.w, c.h);
    engine::Camera& camera = rig.AddCamera(5.0f);
    DeviceInfoManager& p = rig.AddProfile();
    EXPECT_EQ(p.GetScaledValueForSprite(1.0f), c.expected);
    // The factor applies to x and y only; z stays 1.
    EXPECT_EQ(p.GetScaledValueForSprite(0.5f), (engine::Vec3{c.expected.x * 0.5f, c.expected.y * 0.5f, 1}));
    // The camera's own view agrees.
    const engine::Vec3 lowerLeft = camera.ViewportToWorldPoint({0, 0, 1});
    const engine::Vec3 upperRight = camera.ViewportToWorldPoint({1, 1, 1});
    EXPECT_FLOAT_EQ(upperRight.x - lowerLeft.x, c.expected.x);
    EXPECT_FLOAT_EQ(upperRight.y - lowerLeft.y, c.expected.y);
  }
}

TEST(DeviceInfoManager, AMissingMainCameraIsLoggedAndALaterOneIsFound) {
  engine::LogCapture log;
  // The warning is expected, so it is kept off the console; the capture still receives it.
  engine::Log::SetConsoleEnabled(false);
  ProfileRig rig(1080, 1920);
  DeviceInfoManager& p = rig.AddProfile();
  EXPECT_EQ(p.GetScaledValueForSprite(1.0f), (engine::Vec3{0, 0, 0}));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "DeviceInfoManager.GetScaledValueForSprite: there is no main camera"));
  // A scene's camera joins after the profile was created; and a camera destroyed with its scene is
  // replaced by the next scene's.
  engine::Camera& first = rig.AddCamera(16.0f);
  EXPECT_EQ(p.MainCamera(), &first);
  EXPECT_FLOAT_EQ(p.GetScaledValueForSprite(1.0f).y, 32.0f);
  // Destruction is completed by the frame that follows, which is why MainCamera is asked only
  // after RunFrame.
  rig.engine.Destroy(first.Object());
  rig.engine.RunFrame();
  EXPECT_EQ(p.MainCamera(), nullptr);
  rig.AddCamera(4.0f);
  EXPECT_FLOAT_EQ(p.GetScaledValueForSprite(1.0f).y, 8.0f);
  engine::Log::SetConsoleEnabled(true);
}

TEST(DeviceInfoManager, WipesTheStoreOncePerVersionAndMarksItInTheSameFrame) {
  const std::filesystem::path folder =
      std::filesystem::path(BOXING_TEST_BINARY_DIR) / "DeviceInfoManagerWipe";
  // A marker left by an earlier run would suppress the wipe that the first block expects.
  std::filesystem::remove_all(folder);
  engine::ApplicationOptions options;
  options.dataFolder = folder;
  const std::string marker = DeviceInfoManager::ResetMarkerKey();
  EXPECT_EQ(marker, std::string("HAS_RESET_PLAYERPREF_") + engine::Application::Version());
  auto wipeOn = [](DeviceInfoManager& p) { p.resetPlayerPrefAtBegining = true; };
  {
    // Each block stands for one start of the application: the rigs share the folder, and leaving
    // the block ends the run.
    ProfileRig rig(1080, 1920, options);
    rig.app.Settings().SetInt("Game_Level_Pref", 4);
    rig.app.Settings().Commit();
    rig.AddProfile(wipeOn);
    EXPECT_FALSE(rig.app.Settings().HasKey("Game_Level_Pref"));
    EXPECT_EQ(rig.app.Settings().GetInt(marker), 1) << "marked with the wipe, not a second later";
    // The player gets on, and the run ends after one frame.
    rig.app.Settings().SetInt("Game_Level_Pref", 2);
    rig.engine.RunFrame();
  }
  {
    // The next start of the same version keeps what was stored since.
    ProfileRig rig(1080, 1920, options);
    rig.AddProfile(wipeOn);
    EXPECT_EQ(rig.app.Settings().GetInt("Game_Level_Pref"), 2);
    EXPECT_EQ(rig.app.Settings().GetInt(marker), 1);
  }
  {
    // Without the switch nothing is wiped, marker or not.
    ProfileRig rig(1080, 1920, options);
    // With the marker gone, only the switch being off keeps the stored level from being wiped.
    rig.app.Settings().DeleteKey(marker);
    rig.AddProfile();
    EXPECT_EQ(rig.app.Settings().GetInt("Game_Level_Pref"), 2);
    EXPECT_FALSE(rig.app.Settings().HasKey(marker));
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace com::orvane::gameplay::service
