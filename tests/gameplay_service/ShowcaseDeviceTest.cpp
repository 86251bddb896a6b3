// The device showcase scene from the game's assets, headless, at a phone's portrait and landscape
// screens, with scripted fingers and taps on its buttons.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedTouchSource.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneFileSource.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UiSystem.h"
#include "gameplay_service/AudioManager.h"
#include "gameplay_service/showcase/DeviceShowcase.h"

namespace com::orvane::gameplay::service {
namespace {

// Another test file has a type of this name too. The unnamed namespace keeps the two apart, so
// neither may be moved out of it unrenamed.
struct ShowcaseRun {
  engine::LogCapture log;
  engine::Engine engine;
  engine::Application& app = engine::Application::Install(engine);
  engine::UiSystem& ui = engine::UiSystem::Install(engine);
  engine::Input& input = *engine.Service<engine::Input>();
  engine::ScriptedTouchSource& touches = input.UseSource<engine::ScriptedTouchSource>();
  engine::SceneFileSource files{BOXING_SOURCE_DIR "/assets"};

  ShowcaseRun(int width, int height) {
    // Must come before the load: the scene measures the screen when it starts and takes on a later
    // size only when told to measure again.
    input.SetScreenSize(width, height);
    engine.Scenes().AddSource(files);
    std::string error;
    EXPECT_TRUE(engine.Scenes().LoadNow(engine, "ShowcaseDevice", engine::SceneLoadMode::Replace, &error)) << error;
    engine.RunFrame();
  }

  // Number of the frame that the next RunFrame will run, so a touch scripted for it is seen there.
  uint64_t Next() const { return engine.GetTime().FrameCount() + 1; }
  // The assertion leaves only this function, so after a missing button the test itself goes on
  // with its next line.
  void Tap(const std::string& button) {
    engine::SceneObject* o = engine.FindObject(button);
    ASSERT_NE(o, nullptr) << button;
    touches.Tap(Next(), o->GetComponent<engine::UIRect>()->ScreenRect().Center());
    engine.RunFrames(2);
  }
  std::string Text(const std::string& label) const {
    return engine.FindObject(label)->GetComponent<engine::UILabel>()->text;
  }
  // Goes only by whether the name can be found; the object's own state is not looked at.
  bool Active(const char* name) const { return engine.FindObject(name) != nullptr; }
  // Searches the sound sources of the whole engine, so a test needs only the clip's name and not
  // the source that plays it. A source without a clip is passed over.
  bool Playing(const std::string& clip) {
    std::vector<engine::SoundSource*> sources;
    engine.FindComponents(sources);
    for (engine::SoundSource* s : sources) {
      if (s->IsPlaying() && s->Clip() && s->Clip()->Name() == clip) return true;
    }
    return false;
  }
};

// Each piece is searched for on its own, so neither their order nor the text between them is
// checked. A failure prints the piece and the whole text.
void ExpectLines(const std::string& text, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) EXPECT_NE(text.find(line), std::string::npos) << line << "\n---\n" << text;
}

TEST(ShowcaseDevice, PortraitPhoneShowsItsClassTheLayoutAndTheChosenVersion) {
  ShowcaseRun run(1080, 1920);
  ExpectLines(run.Text("deviceText"), {"Screen 1080 x 1920 (portrait)", "class 9:16   nominal (9, 16)",
                                       "Multiplier (3, 3)   UI factor 3", "at size 38, speed \"1\""});
  // Camera size 16 is half the view's height, so the view is 32 high and 32 * 1080 / 1920 = 18
  // wide. The corners lie at half of that, 9 and 16, and the inner corners at half again, 4.5 and
  // 8.
  ExpectLines(run.Text("layoutText"),
              {"Camera size 16   view fill (18, 32)   version 2", "topLeft (-9, 16)", "bottomRight (9, -16)",
               "centre (0, 0)", "innerTopRight (4.5, 8)", "innerBottomLeft (-4.5, -8)"});
  ExpectLines(run.Text("eventText"), {"profile: 9:16 event", "versions: 16:9 shown"});
  // Versions and badges are named with the long side first, so class 9:16 goes with badge16x9.
  EXPECT_TRUE(run.Active("badge16x9"));
  for (const char* other : {"badge3x2", "badge16x10", "badge17x10"}) EXPECT_FALSE(run.Active(other)) << other;
  run.Tap("events");
  EXPECT_NE(run.Text("eventText").find("device event: 16:9"), std::string::npos);
  // The message after the check is built only when the check fails, so front() is not called on an
  // empty log.
  EXPECT_TRUE(run.log.Lines().empty()) << run.log.Lines().front().text;
}

TEST(ShowcaseDevice, LandscapeScreenWidensTheViewAndMeasuringAgainFollowsANewScreen) {
  ShowcaseRun run(1920, 1080);
  ExpectLines(run.Text("deviceText"), {"Screen 1920 x 1080 (landscape)", "class 9:16", "at size 21"});
  // The height stays 32 and the width becomes 32 * 1920 / 1080 = 56.889; half of it is 28.444 and
  // a quarter 14.222.
  ExpectLines(run.Text("layoutText"),
              {"view fill (56.889, 32)", "topLeft (-28.444, 16)", "bottomRight (28.444, -16)",
               "innerTopRight (14.222, 8)"});
  // The window is made a 10:16 tablet: shown at once, taken on when measured again.
  run.input.SetScreenSize(1600, 1000);
  run.engine.RunFrame();
  ExpectLines(run.Text("deviceText"), {"now 1600 x 1000: measure again"});
  run.Tap("measure");
  ExpectLines(run.Text("deviceText"), {"Screen 1600 x 1000 (landscape)", "class 10:16"});
  // The new width is 32 * 1600 / 1000 = 51.2, which puts the right edge at 25.6.
  ExpectLines(run.Text("layoutText"), {"view fill (51.2, 32)", "bottomRight (25.6, -16)", "version 4"});
  EXPECT_TRUE(run.Active("badge16x10"));
  EXPECT_FALSE(run.Active("badge16x9"));
}

TEST(ShowcaseDevice, TouchPhasesShowLiveAsTheFingersMove) {
  ShowcaseRun run(1080, 1920);
  // Taken once, before any frame runs, so f to f + 3 are the four single frames run below.
  const uint64_t f = run.Next();
  // Finger 0 goes down at f, moves at f + 2 and lifts at f + 3. Finger 1 goes down at f + 1 and is
  // cancelled at f + 3. The calls are grouped by gesture and not sorted by frame.
  run.touches.Press(f, {300, 900}).MoveTo(f + 2, {320, 880}).Press(f + 1, {700, 600}, 1).Release(f + 3).Cancel(f + 3, 1);
  run.engine.RunFrame();
  ExpectLines(run.Text("touchText"), {"down 1, held 0, up 0", "0 down (300, 900)"});
  run.engine.RunFrame();
  ExpectLines(run.Text("touchText"), {"0 held (300, 900)", "1 down (700, 600)"});
  run.engine.RunFrame();
  ExpectLines(run.Text("touchText"), {"0 held (320, 880)", "1 held (700, 600)"});
  run.engine.RunFrame();
  // The counts run over the whole gesture. Held is 3: finger 0 at f + 1 and f + 2, finger 1 at f +
  // 2. The cancelled finger counts as an up, which makes 2.
  ExpectLines(run.Text("touchText"), {"down 2, held 3, up 2", "0 up (320, 880)", "1 up (700, 600)"});
  run.engine.RunFrames(5);
  ExpectLines(run.Text("touchText"), {"0 up (320, 880)"});  // the last touches stay shown
  ExpectLines(run.Text("eventText"), {"touch 0 down at (300, 900)", "touch 1 up at (700, 600)"});
}

TEST(ShowcaseDevice, MusicAndEffectsButtonsSwitchAndStoreTheAudio) {
  ShowcaseRun run(1080, 1920);
  engine::SettingsStore& store = run.app.Settings();
  EXPECT_TRUE(run.Playing("Music"));
  run.Tap("music");
  EXPECT_FALSE(run.Playing("Music"));
  // The stored value says disabled, so 1 means the music is off and 0 that it is on.
  EXPECT_EQ(store.GetInt(AudioManager::IS_GAME_MUSIC_DISABLED), 1);
  ExpectLines(run.Text("audioText"), {"Music off   effects on"});
  run.Tap("music");
  EXPECT_TRUE(run.Playing("Music"));
  EXPECT_EQ(store.GetInt(AudioManager::IS_GAME_MUSIC_DISABLED), 0);

  run.Tap("punch");
  EXPECT_TRUE(run.Playing("Punch"));
  run.Tap("effects");
  EXPECT_FALSE(run.Playing("Punch")) << "switching effects off stops them";
  EXPECT_EQ(store.GetInt(AudioManager::IS_GAME_SOUNDFX_DISABLED), 1);
  ExpectLines(run.Text("audioText"), {"Music on   effects off"});
  // With effects off the button starts nothing; once they are on again, a new tap is heard.
  run.Tap("punch");
  EXPECT_FALSE(run.Playing("Punch"));
  run.Tap("effects");
  run.Tap("punch");
  EXPECT_TRUE(run.Playing("Punch"));
}

}  // namespace
}  // namespace com::orvane::gameplay::service
