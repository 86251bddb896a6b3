// The levels' sound, headless: the scene files bind the game's event lists to sound cues, and the
// silent output's samples show what would be heard.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/Autopilot.h"
#include "app/RunServices.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/PointerTouchSource.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneFileSource.h"
#include "game/AnimEvent.h"
#include "game/UIManager.h"
#include "gameplay_service/AudioManager.h"

namespace {

using com::orvane::gameplay::service::AudioManager;

// One headless run of the game with the autopilot as its player. The driver and the punch
// listeners capture this, so the object has to stay where it was built.
struct SoundRun {
  engine::Engine engine;
  engine::SceneFileSource files{BOXING_SOURCE_DIR "/assets"};
  engine::PointerTouchSource pointer;
  app::Autopilot autopilot{engine};
  int punches = 0;

  SoundRun(bool music, bool effects) {
    engine::Log::SetConsoleEnabled(false);
    app::InstallRunServices(engine, {});
    engine.Scenes().AddSource(files);
    engine.Service<engine::Input>()->SetSource(&pointer);
    pointer.SetDriver([this](uint64_t f, engine::PointerTouchSource& p) { autopilot.Drive(f, p); });
    // The stored values are inverted: 0 means on and 1 means off. They are written before any
    // scene is loaded, so the level starts with them in place.
    engine::CurrentSettings().SetInt("GAME_MUSIC_CONTROLLER", music ? 0 : 1);
    engine::CurrentSettings().SetInt("GAME_SOUNDFX_CONTROLLER", effects ? 0 : 1);
  }
  ~SoundRun() { engine::Log::SetConsoleEnabled(true); }

  void Load(const std::string& scene) {
    ASSERT_TRUE(engine.Scenes().LoadNow(engine, scene, engine::SceneLoadMode::Replace));
    // No load listener is installed here, so the autopilot must be told by hand that the scene is
    // new.
    autopilot.SceneChanged();
    std::vector<AnimEvent*> relays;
    engine.FindComponents(relays);
    // The relays belong to the loaded scene, so each load has to hook the counter to the new ones.
    for (AnimEvent* r : relays) r->OnPunchEvent.AddListener(engine::Callback<>::FromCallable([this] { ++punches; }));
  }
  engine::HeadlessAudioOutput& Output() { return engine.Service<engine::AudioSystem>()->Headless(); }
  template <class F>
  bool RunUntil(F done, double seconds) {
    const double end = engine.GetTime().GameTime() + seconds;
    while (!done()) {
      // The limit is in game time and is tested before a frame, so the last frame may end a little
      // past it.
      if (engine.GetTime().GameTime() > end) return false;
      engine.RunFrame();
    }
    return true;
  }
  // The manager's channel that plays `clip`, or null.
  engine::SoundSource* PlayingChannel(const std::string& clip) const {
    AudioManager* m = AudioManager::Instance.Get();
    if (!m) return nullptr;
    for (const auto& channel : m->AudioSourceList()) {
      // A channel may have lost its source, and a source may have no clip yet; both are passed
      // over.
      engine::SoundSource* s = channel.audioSourceReference.Get();
      if (s && s->IsPlaying() && s->Clip() && s->Clip()->Name() == clip) return s;
    }
    return nullptr;
  }
  int Deaths() const { return UIManager::Instance() ? UIManager::Instance()->enemyDiedCounter : 0; }
};

// The absolute value counts, so a negative swing is as loud as a positive one. An empty block
// gives 0.
float Loudest(std::span<const float> block) {
  float peak = 0.0f;
  for (float v : block) peak = std::max(peak, std::fabs(v));
  return peak;
}

// The two runs differ in the effects setting alone. Both have the music off, so whatever sample is
// not zero comes from an effect.
TEST(LevelSound, Level1HeadlessAPunchIsHeardAndWithEffectsOffNothingIs) {
  {
    SoundRun run(false, true);  // music off: what is heard is the effects
    run.Load("Level1");
    ASSERT_TRUE(run.RunUntil([&] { return run.punches > 0; }, 60.0)) << "no punch was thrown";
    // The punch event has already fired in the frame just run, yet the peak is still 0: the sound
    // reaches the samples one frame later. That is why another frame runs before the last block is
    // measured.
    EXPECT_EQ(run.Output().Peak(), 0.0f) << "silent before the first punch";
    ASSERT_NE(run.PlayingChannel("Punch"), nullptr);
    run.engine.RunFrame();
    EXPECT_GT(Loudest(run.Output().LastBlock()), 0.05f) << "the frame after the punch";
    ASSERT_TRUE(run.RunUntil([&] { return run.Deaths() > 0; }, 60.0));
    EXPECT_GT(run.Output().Peak(), 0.3f);
  }
  {
    SoundRun run(false, false);
    run.Load("Level1");
    // Waiting for a knock-out proves that punches and hits did happen, so the silence checked
    // below is not that of an idle scene.
    ASSERT_TRUE(run.RunUntil([&] { return run.Deaths() > 0; }, 60.0)) << "no enemy went down";
    EXPECT_GT(run.punches, 0);
    EXPECT_EQ(run.Output().Peak(), 0.0f) << "punches, hits and a knock-out, all silent";
    // A peak of 0 would also result from an output that never rendered, which this rules out.
    EXPECT_GT(run.Output().RenderedSamples(), 0u) << "the output ran all along";
    EXPECT_EQ(AudioManager::Instance.Get()->AudioSourceList().size(), 1u) << "no pooled channel was made";
  }
}

TEST(LevelSound, MusicPlaysFromTheStartTapAndLevel2sCuesReachLevel1sManager) {
  SoundRun run(true, true);
  run.Load("Level1");
  AudioManager* manager = AudioManager::Instance.Get();
  ASSERT_NE(manager, nullptr);
  run.engine.RunFrames(10);
  EXPECT_EQ(run.PlayingChannel("Music"), nullptr) << "the music waits for the start tap";
  ASSERT_TRUE(run.RunUntil([&] { return run.PlayingChannel("Music") != nullptr; }, 10.0));
  EXPECT_TRUE(run.PlayingChannel("Music")->loop);
  run.engine.RunFrame();
  EXPECT_GT(Loudest(run.Output().LastBlock()), 0.05f);

  run.Load("Level2");
  run.engine.RunFrame();
  // The pointer taken before the load is compared, so a new manager in the same slot would fail.
  EXPECT_EQ(AudioManager::Instance.Get(), manager) << "Level2's copy removed itself";
  EXPECT_TRUE(run.PlayingChannel("Music") != nullptr) << "the music carries on across the load";
  std::vector<AnimEvent*> relays;
  run.engine.FindComponents(relays);
  ASSERT_FALSE(relays.empty());
  // These relays were searched for after Level2 replaced Level1. Raising the event by hand shows
  // that their scene binding reaches the surviving manager, without waiting for a fight.
  relays[0]->PunchEvent();
  EXPECT_NE(run.PlayingChannel("Punch"), nullptr);

  // The level-complete panel's entry stops the music and plays the jingle.
  UIManager::Instance()->ShowLevelComplete();
  ASSERT_TRUE(run.RunUntil([&] { return run.PlayingChannel("LevelComplete") != nullptr; }, 2.0));
  EXPECT_EQ(run.PlayingChannel("Music"), nullptr);
}

}  // namespace
