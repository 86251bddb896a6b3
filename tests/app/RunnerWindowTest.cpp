// The runner in a window on a virtual X display, as a person and a touch screen use it: the
// autopilot's watched run ends with the level summary, a person's session (the real mouse, through
// xdotool) recorded in the window replays headless to the same deaths, settings and analytics, and
// SDL finger events start a level and punch. The suite is named "window" so that runs which cannot
// open windows (the sanitizer preset) leave it out by name.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "PilotHand.h"
#include "RunBoxing.h"
#include "app/RunOptions.h"
#include "app/Runner.h"
#include "engine/analytics/Analytics.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/OnScreenJoystick.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIRect.h"
#include "engine/window/VirtualDisplay.h"
#include "engine/window/WindowScript.h"
#include "engine/window/WindowSession.h"
#include "game/Gameplay.h"
#include "game/NPCMoveTowards.h"
#include "game/UIManager.h"

namespace app::test {
namespace {

namespace fs = std::filesystem;
using engine::WindowSession;
using engine::test::WindowScript;

// Waits are in wall seconds: on a loaded machine software rendering slows the frames a lot.
constexpr double kPatience = 90.0;

// A final newline adds no empty line: "a\nb\n" gives two lines, and an empty text gives none.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Everything a run printed but its last line (the summary, which names the mode).
std::vector<std::string> FlowOf(const std::string& out) {
  std::vector<std::string> lines = Lines(out);
  // A run that printed nothing has no summary to drop, and pop_back on an empty vector is
  // undefined.
  if (!lines.empty()) lines.pop_back();
  return lines;
}

// Reads the settings back from the data folder, so two runs are compared by what they left on
// disk. Call it when the run on that folder has ended.
std::vector<std::pair<std::string, engine::SettingValue>> StoredSettings(const fs::path& data) {
  return engine::SettingsStore::OpenFile(data / "settings.db")->Snapshot();
}

// The events come from the file in the data folder, in the same way as the settings above.
std::vector<engine::AnalyticsEvent> Events(const fs::path& data) {
  return engine::Analytics::ReadEvents((data / engine::Analytics::kFileName).string());
}

// The object must have a UIRect, as the component is used without a null check. The centre is in
// screen coordinates, which is what PushFinger is given.
engine::Vec2 CentreOf(engine::SceneObject& object) {
  return object.GetComponent<engine::UIRect>()->ScreenRect().Center();
}

// Options shared by the runs made inside this process. FreshPath removes what an earlier run left,
// so progress stored then cannot change the level that starts now.
RunOptions WindowRun(const std::string& name) {
  RunOptions o;
  o.window = true;
  o.scene = "Level1";
  o.screenWidth = 360;
  o.screenHeight = 640;
  o.dataDir = FreshPath(name);
  return o;
}

class window : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp keeps the test's body from running, so the bodies can count on a display.
    if (!engine::test::VirtualDisplay::Ensure()) GTEST_SKIP() << "no X display (neither Xvfb nor DISPLAY)";
  }
};

TEST_F(window, TheAutopilotsWatchedRunEndsWithTheLevelSummaryAndReplaysHeadless) {
  const fs::path data = FreshPath("window-autoplay");
  const fs::path rec = FreshPath("window-autoplay.rec");
  const BoxingRun run = RunBoxing("--window --autoplay --levels 1 --screen 360x640 --data-dir " + data.string() +
                                  " --record " + rec.string());
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  // Each search starts where the previous line was found, so the lines must appear in this order
  // and not merely be present.
  size_t at = 0;
  for (const char* line : {"scene loaded: Level1", "level started: level 1", "death: 3 of 3", "level completed: level 1",
                           "scene loaded: Level2", "played 1 levels in "}) {
    at = run.out.find(line, at);
    ASSERT_NE(at, std::string::npos) << "missing, in order: " << line << "\n" << run.out;
  }
  // The window's uneven frames were recorded with the touches: headless, the run repeats exactly.
  const fs::path replayData = FreshPath("window-autoplay-replay");
  // The replay gets the same --levels, so it stops at the same point and even the summary line
  // must match. Its own data folder makes sure that the settings and events compared below were
  // written by the replay.
  const BoxingRun replay = RunBoxing("--replay " + rec.string() + " --levels 1 --data-dir " + replayData.string());
  EXPECT_EQ(replay.status, 0) << replay.err;
  EXPECT_EQ(replay.out, run.out);
  EXPECT_EQ(StoredSettings(replayData), StoredSettings(data));
  EXPECT_EQ(Events(replayData), Events(data));
}

TEST_F(window, APersonsSessionRecordedInTheWindowReplaysHeadlessToTheSameDeathsAndSettings) {
  // The options, the hand and the script are used by reference while the run goes on, so they are
  // declared before it and must outlive it.
  RunOptions o = WindowRun("window-person");
  o.record = FreshPath("window-person.rec");
  XdotoolHand hand;
  WindowScript script;
  script.WaitFrames(10)
      .WaitUntil("the person knocks an enemy out", [&](WindowSession& s) {
        // The hand plays one turn each time the condition is checked, until the first enemy is
        // out. The HUD may not exist yet in the first frames, hence the null check.
        hand.Play(s);
        return UIManager::Instance() && UIManager::Instance()->enemyDiedCounter >= 1;
      }, kPatience)
      .Do("lift", [&](WindowSession& s) { hand.Lift(s); })
      .WaitFrames(30);
  RunExtras extras;
  extras.onWindowFrame = script.Driver();
  ::testing::internal::CaptureStdout();
  // The run happens in this process because the script needs the live session. Its stdout is
  // therefore captured here, and the capture is closed before the first assertion can leave the
  // test.
  const int status = app::Run(o, extras);
  const std::string out = ::testing::internal::GetCapturedStdout();
  ASSERT_EQ(status, 0) << out;
  ASSERT_TRUE(script.Succeeded()) << script.Failure() << "\n" << out;
  ASSERT_NE(out.find("death: 1 of 3 (frame "), std::string::npos) << out;

  const fs::path replayData = FreshPath("window-person-replay");
  const BoxingRun replay = RunBoxing("--replay " + o.record.string() + " --data-dir " + replayData.string());
  EXPECT_EQ(replay.status, 0) << replay.err;
  // The last line names the mode, and a window run and a replay differ there, so it is left out on
  // both sides.
  EXPECT_EQ(FlowOf(replay.out), FlowOf(out)) << "recorded:\n" << out << "replayed:\n" << replay.out;
  EXPECT_EQ(StoredSettings(replayData), StoredSettings(*o.dataDir));
  EXPECT_EQ(Events(replayData), Events(*o.dataDir));
}

// The number given to PushFinger tells the fingers apart: 11 taps start, 12 works the stick, 13
// and 14 are down together. A finger's down, motion and up must carry the same number, or the
// touch would never end.
TEST_F(window, FingersOfATouchScreenStartALevelAndPunch) {
  RunOptions o = WindowRun("window-fingers");
  // Looked up again on each call, because the HUD and the enemy may not be there yet. Null means
  // not yet, and the wait goes on.
  auto front = []() -> NPCMoveTowards* {
    UIManager* hud = UIManager::Instance();
    engine::SceneObject* o = hud ? hud->GetEngine().FindObject("EnemyFront") : nullptr;
    return o ? o->GetComponent<NPCMoveTowards>() : nullptr;
  };
  // The return type is spelled out so that the service is returned by reference and not copied.
  auto input = [](WindowSession& s) -> const engine::Input& { return *s.GetEngine().Service<engine::Input>(); };
  engine::Vec2 stick;
  // Keeps the highest count seen during the wait for two fingers, so the check at the end can also
  // tell whether a third touch turned up before then.
  int touchesAtOnce = 0;
  FingerHand finger(15);
  WindowScript script;
  // Presses and lifts are kept some frames apart, so that the game sees a touch that is held and
  // then released, and not both within one frame.
  script.WaitFrames(20)
      .Do("tap start", [](WindowSession& s) {
        PushFinger(s, SDL_FINGERDOWN, 11, CentreOf(UIManager::Instance()->tapButton->Object()));
      })
      .WaitFrames(3)
      .Do("lift", [](WindowSession& s) {
        PushFinger(s, SDL_FINGERUP, 11, CentreOf(UIManager::Instance()->tapButton->Object()));
      })
      .WaitUntil("the tutorial shows", [](WindowSession&) { return Gameplay::Instance->isTutGoing; }, kPatience)
      .Do("press the stick", [&](WindowSession& s) {
        // The centre is remembered at the press, so that the push and the release are measured
        // from the same point: 80 to the right in both.
        stick = CentreOf(Gameplay::Instance->variableJoystick->Object());
        PushFinger(s, SDL_FINGERDOWN, 12, stick);
      })
      .WaitFrames(3)
      .Do("push it right", [&](WindowSession& s) { PushFinger(s, SDL_FINGERMOTION, 12, stick + engine::Vec2{80, 0}); })
      .WaitUntil("the tutorial closes", [](WindowSession&) { return !Gameplay::Instance->isTutGoing; }, kPatience)
      .Do("let go", [&](WindowSession& s) { PushFinger(s, SDL_FINGERUP, 12, stick + engine::Vec2{80, 0}); })
      .WaitUntil("the front enemy reaches its spot", [&](WindowSession&) { return front() && front()->isReachedToPlayer; },
                 kPatience)
      .Do("put a finger down", [](WindowSession& s) { PushFinger(s, SDL_FINGERDOWN, 13, {180.0f, 420.0f}); })
      .WaitFrames(5)
      .Do("drag to look a little", [](WindowSession& s) { PushFinger(s, SDL_FINGERMOTION, 13, {184.0f, 418.0f}); })
      .Do("a second finger", [](WindowSession& s) { PushFinger(s, SDL_FINGERDOWN, 14, {60.0f, 100.0f}); })
      .WaitUntil("both fingers are touches", [&](WindowSession& s) {
        touchesAtOnce = std::max(touchesAtOnce, input(s).TouchCount());
        return input(s).TouchCount() == 2;
      }, kPatience)
      .Do("lift the second", [](WindowSession& s) { PushFinger(s, SDL_FINGERUP, 14, {60.0f, 100.0f}); })
      .WaitFrames(2)
      .Do("lift the first", [](WindowSession& s) { PushFinger(s, SDL_FINGERUP, 13, {184.0f, 418.0f}); })
      // Where the tutorial's push left the view depends on the frames it took: the finger aims
      // before it holds, as a person's would.
      .WaitUntil("a finger that aims and holds punches an enemy", [&](WindowSession& s) {
        finger.Play(s);
        return AnEnemyIsHurt(s.GetEngine());
      }, kPatience)
      .Do("lift", [&](WindowSession& s) { finger.Lift(s); });
  RunExtras extras;
  extras.onWindowFrame = script.Driver();
  // The status alone is not enough: the run may end well although the script gave up on a step, so
  // the script's own result is checked next.
  ASSERT_EQ(app::Run(o, extras), 0);
  EXPECT_TRUE(script.Succeeded()) << script.Failure();
  EXPECT_EQ(touchesAtOnce, 2);
}

// This suite has no fixture, so it runs on machines without a display as well. The timeout bounds
// a runner that opens a window or hangs after all; it would end with 124 and fail the status
// check. SDL_VIDEODRIVER is removed too, so that no driver chosen outside the test can stand in
// for a display.
TEST(window_runner, WithoutADisplayTheWindowFailsClearly) {
  const BoxingRun run = RunBoxing("--window --frames 10 --data-dir " + FreshPath("no-display").string(),
                                  "timeout 60 env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
  EXPECT_EQ(run.status, 1) << run.out << run.err;
  EXPECT_NE(run.err.find("boxing: cannot open a window: no display"), std::string::npos) << run.err;
}

// A person editing a scene while it runs in the runner's window: a bad save shows its error and the
// scene goes on, a good one is loaded, and the run still ends well.
TEST_F(window, ABadSaveWhileTheSceneRunsKeepsItAndTheRunSucceeds) {
  const fs::path assets = FreshPath("window-edit-assets");
  const fs::path scene = assets / "scenes" / "Tiny.json";
  // Also used while the scene runs. The stream closes on return, so the whole text is on disk when
  // the watcher looks.
  auto write = [&](const std::string& text) {
    fs::create_directories(scene.parent_path());
    std::ofstream(scene) << text;
  };
  const std::string good = R"({ "objects": [ { "name": "Camera", "tag": "MainCamera",
    "components": [ { "type": "Camera" } ] } ] })";
  // The good file must exist before the run, as it is the scene the run starts with.
  write(good);
  RunOptions o = WindowRun("window-edit");
  o.scene = "Tiny";
  o.assetsDir = assets;
  // Used for its address: finding the same object after the bad save shows that the scene was not
  // rebuilt.
  const engine::SceneObject* camera = nullptr;
  WindowScript script;
  script.WaitFrames(3)
      .Do("save a bad file", [&](WindowSession& s) {
        // A failed ASSERT leaves this lambda and not the test, so the script would go on to its
        // next step.
        ASSERT_NE(s.Watch(), nullptr) << "the assets folder is watched";
        camera = s.GetEngine().FindObject("Camera");
        write(R"({ "objects": [ { "name": "Camera", "components": [ { "type": "Kamera" } ] } ] })");
      })
      .WaitUntil("the error shows", [](WindowSession& s) { return s.Reloader().HasError(); }, kPatience)
      .WaitFrames(3)
      .Do("the scene goes on", [&](WindowSession& s) {
        EXPECT_NE(s.Reloader().Error().find("did you mean \"Camera\""), std::string::npos) << s.Reloader().Error();
        EXPECT_EQ(s.GetEngine().FindObject("Camera"), camera);
        write(good);
      })
      .WaitUntil("the mended file is in", [&](WindowSession& s) {
        // Two loads are the one at the start and the one of the mended file. A bad save that
        // counted as a load would make it three, and this wait would run out.
        return !s.Reloader().HasError() && s.GetEngine().Scenes().LoadCount() == 2;
      }, kPatience)
      .Do("close", [](WindowSession& s) { s.RequestQuit(); });
  RunExtras extras;
  extras.onWindowFrame = script.Driver();
  EXPECT_EQ(app::Run(o, extras), 0);
  EXPECT_TRUE(script.Succeeded()) << script.Failure();
}

}  // namespace
}  // namespace app::test
