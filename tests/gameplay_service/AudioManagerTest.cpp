/*
 * Checks how AudioManager hands out sound channels. Preloaded clips own a dedicated channel from
 * creation, other clips borrow pooled ones, and a periodic clean-up takes expired pooled channels
 * back one per pass. Each case builds a Rig, fills the clip table, plays by name or clip, and
 * advances game time past chosen passes. The channel list is the state they share: dedicated
 * channels stand first, and pooled ones are appended and removed behind them, so an index can mean
 * another channel after a pass.
 */
#include "gameplay_service/AudioManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundListener.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"

namespace com::orvane::gameplay::service {
namespace {

using engine::SoundClip;

// A constant signal of the wanted length: 0.2 s at 22050 samples per second is 4410 samples. The
// content does not matter, but the length decides when a play ends and when its channel expires.
std::unique_ptr<SoundClip> Tone(const char* name, float seconds) {
  return SoundClip::FromSamples(name, 22050, std::vector<float>(static_cast<size_t>(seconds * 22050), 0.5f));
}

AudioClipAttribute Entry(SoundClip& clip, bool preloaded, bool music, bool fx, float volume = 1.0f) {
  AudioClipAttribute e;
  // Deliberately not the clip's name, so a test can see that the manager renames entries after
  // their clips.
  e.name = "set in the editor";
  e.audioClip = &clip;
  e.usePreloadedAudioSource = preloaded;
  e.IsMusic = music;
  e.IsSoundFX = fx;
  e.volumn = volume;
  return e;
}

// An engine with the application's settings and a manager over the clip table.
struct Rig {
  engine::Engine engine;
  std::unique_ptr<SoundClip> musicA = Tone("MusicA", 2.0f);
  std::unique_ptr<SoundClip> musicB = Tone("MusicB", 2.0f);
  std::unique_ptr<SoundClip> fx = Tone("Fx", 0.2f);
  std::unique_ptr<SoundClip> loop = Tone("Loop", 0.5f);
  std::unique_ptr<SoundClip> plain = Tone("Plain", 0.5f);
  std::unique_ptr<SoundClip> both = Tone("Both", 0.5f);
  std::unique_ptr<SoundClip> stranger = Tone("Stranger", 0.5f);
  // Null until Create has run; Channels, Source and Name all go through it.
  AudioManager* manager = nullptr;

  Rig() { engine::Application::Install(engine); }

  AudioManager& Create(std::vector<AudioClipAttribute> table, float lifeCycle = 3.0f) {
    // The manager makes its channels when the batch ends, so the table and the period must be
    // filled in before EndBatch.
    engine.BeginBatch();
    AudioManager& m = engine.CreateObject("Audio").AddComponent<AudioManager>();
    m.lifeCycleCheckDuration = lifeCycle;
    m.audio = std::move(table);
    engine.EndBatch();
    return *(manager = &m);
  }
  // Two preloaded music clips and pooled effects, one looping music clip among them.
  AudioManager& CreateStandard(float lifeCycle = 3.0f) {
    // MusicA and MusicB take channels 0 and 1, so the first pooled play lands at index 2. The
    // effect sits between them in the table to show that channel numbers count preloaded entries,
    // not rows.
    return Create({Entry(*musicA, true, true, false), Entry(*fx, false, false, true, 0.5f),
                   Entry(*musicB, true, true, false), Entry(*loop, false, true, false)},
                  lifeCycle);
  }
  const std::vector<AudioSourceAttribute>& Channels() const { return manager->AudioSourceList(); }
  // at() throws on an index past the list, so a test that expects too many channels fails there
  // instead of reading stray memory.
  engine::SoundSource& Source(size_t i) const { return *Channels().at(i).audioSourceReference.Get(); }
  std::string Name(size_t i) const { return Channels().at(i).audioSourceObject.Get()->Name(); }
  void RunUntil(double gameSeconds) {
    while (engine.GetTime().GameTime() < gameSeconds) engine.RunFrame();
  }
  // Returns -1 for a key that was never stored, which the stored values 0 and 1 cannot be mistaken
  // for.
  int Setting(const std::string& key) const { return engine::CurrentSettings().GetInt(key, -1); }
};

TEST(AudioManager, PreloadedClipsGetNamedChannelsInTableOrderOnCreation) {
  Rig rig;
  AudioManager& m = rig.CreateStandard();
  EXPECT_EQ(AudioManager::Instance.Get(), &m);
  EXPECT_TRUE(m.Object().SurvivesSceneLoads());
  EXPECT_NE(m.Object().GetComponent<engine::SoundListener>(), nullptr);
  EXPECT_EQ(m.NumberOfPreloadedAudio(), 2);
  ASSERT_EQ(rig.Channels().size(), 2u);
  EXPECT_EQ(rig.Name(0), "Audio Source (0)");
  EXPECT_EQ(rig.Name(1), "Audio Source (1)");
  EXPECT_EQ(rig.Source(0).Clip(), rig.musicA.get());
  EXPECT_EQ(rig.Source(1).Clip(), rig.musicB.get());
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(rig.Channels()[i].audioSourceObject.Get()->Node().Parent(), &m.Node());
    EXPECT_FALSE(rig.Source(i).IsPlaying());
    // Zero marks a dedicated channel, which has no reclaim time.
    EXPECT_EQ(rig.Channels()[i].autoDestructTime, 0.0f);
  }
  // Entries are named after their clips.
  EXPECT_EQ(m.audio[1].name, "Fx");
  m.PlaySound("MusicB", true);
  EXPECT_TRUE(rig.Source(1).IsPlaying());
  EXPECT_TRUE(rig.Source(1).loop);
  EXPECT_EQ(rig.Channels().size(), 2u) << "a preloaded clip plays on its own channel";
}

TEST(AudioManager, PooledPlaysGrowThePoolReuseIdleChannelsAndTheCleanUpReclaimsOnePerPass) {
  Rig rig;
  AudioManager& m = rig.CreateStandard(3.0f);
  m.PlaySound("Fx");
  // The first play has not ended, so it cannot be reused and the list grows from 3 to 4.
  m.PlaySound("Fx");
  ASSERT_EQ(rig.Channels().size(), 4u);
  EXPECT_EQ(rig.Name(2), "Audio Source (2)");
  EXPECT_EQ(rig.Name(3), "Audio Source (3)");
  EXPECT_TRUE(rig.Source(2).IsPlaying());
  EXPECT_FLOAT_EQ(rig.Source(2).volume, 0.5f);
  // Now + length + a third of the period.
  EXPECT_FLOAT_EQ(rig.Channels()[2].autoDestructTime, 0.0f + 0.2f + 1.0f);

  // The 0.2 s clip is over but its reclaim time of 1.2 s has not come, so the channel is idle and
  // still listed. The next play takes the first idle one, at index 2.
  rig.RunUntil(0.5);
  EXPECT_FALSE(rig.Source(2).IsPlaying());
  m.PlaySound("Fx");
  EXPECT_EQ(rig.Channels().size(), 4u) << "an idle channel is reused";
  EXPECT_TRUE(rig.Source(2).IsPlaying());
  EXPECT_FALSE(rig.Source(3).IsPlaying());

  rig.RunUntil(2.9);
  EXPECT_EQ(rig.Channels().size(), 4u);
  // Stopping just past 3 s lets the pass run. Both pooled channels have expired by then, but one
  // goes per pass, and the other moves from index 3 to index 2 with its old name.
  rig.RunUntil(3.05);  // the first pass
  ASSERT_EQ(rig.Channels().size(), 3u);
  EXPECT_EQ(rig.Name(2), "Audio Source (3)") << "the first expired channel went";
  rig.RunUntil(6.05);
  EXPECT_EQ(rig.Channels().size(), 2u);
  rig.RunUntil(9.05);
  EXPECT_EQ(rig.Channels().size(), 2u) << "dedicated channels stay";
  rig.engine.RunFrame();
  std::vector<engine::SoundSource*> sources;
  // Reclaimed objects remain as inactive children, and this search returns the sources of active
  // objects, so the two dedicated ones are left.
  m.Object().GetComponentsInChildren(sources);
  EXPECT_EQ(sources.size(), 2u) << "reclaimed channels leave no active source";
}

TEST(AudioManager, ThePoolsObjectsAreMadeOnCreationAndAReclaimedChannelIsReused) {
  Rig rig;
  AudioManager& m = rig.CreateStandard(3.0f);
  // Counts the waiting pooled objects as well as the two dedicated ones. The number must not
  // change later, since playing and reclaiming only move objects in and out of use.
  const size_t made = m.Object().Node().Children().size();
  EXPECT_GT(made, 2u) << "pooled channels wait beside the dedicated ones";
  EXPECT_EQ(rig.Channels().size(), 2u) << "waiting channels are not in the list";
  m.PlaySound("Fx");
  m.PlaySound("Fx");
  EXPECT_EQ(m.Object().Node().Children().size(), made) << "playing makes no object";
  EXPECT_EQ(rig.Name(3), "Audio Source (3)");
  // The plain pointer stays usable because reclaiming deactivates the object instead of destroying
  // it.
  engine::SceneObject* reclaimed = rig.Channels()[2].audioSourceObject.Get();
  rig.RunUntil(3.05);
  ASSERT_EQ(rig.Channels().size(), 3u);
  EXPECT_FALSE(reclaimed->ActiveSelf());
  m.PlaySound("Fx");
  // The first of these plays takes the idle channel still at index 2. That one is now busy, so the
  // second needs another and gets the parked object, which is renamed for its new place at index
  // 3.
  m.PlaySound("Fx");
  ASSERT_EQ(rig.Channels().size(), 4u);
  EXPECT_EQ(rig.Channels()[3].audioSourceObject.Get(), reclaimed) << "the last channel parked is the first taken";
  EXPECT_EQ(rig.Name(3), "Audio Source (3)");
  EXPECT_TRUE(rig.Source(3).IsPlaying());
  EXPECT_FLOAT_EQ(rig.Source(3).volume, 0.5f);
  rig.engine.RunFrame();
  EXPECT_EQ(m.Object().Node().Children().size(), made);
}

TEST(AudioManager, ALoopingPooledMusicChannelIsKeptWhileMusicIsOnAndReclaimedOnceItIsOff) {
  Rig rig;
  AudioManager& m = rig.CreateStandard(3.0f);
  m.PlaySound("Loop", true);
  // Three passes have gone by, at about 3, 6 and 9 s. Without the extensions, the 0.5 s clip's
  // reclaim time would have run out before the first.
  rig.RunUntil(9.05);
  ASSERT_EQ(rig.Channels().size(), 3u);
  EXPECT_TRUE(rig.Source(2).IsPlaying());
  EXPECT_GT(rig.Channels()[2].autoDestructTime, 9.0f) << "each pass extends it";

  m.DisableMusic();
  EXPECT_EQ(rig.Setting("GAME_MUSIC_CONTROLLER"), 1);
  EXPECT_FALSE(rig.Source(2).IsPlaying());
  // Switching music off moves the reclaim time to the present, so the very next pass, at about 12
  // s, takes the channel.
  EXPECT_FLOAT_EQ(rig.Channels()[2].autoDestructTime, static_cast<float>(rig.engine.GetTime().GameTime()));
  rig.RunUntil(12.05);
  EXPECT_EQ(rig.Channels().size(), 2u);
}

TEST(AudioManager, TheSwitchesAreStoredUnderTheirKeysAndGateWhatMayPlay) {
  struct Case {
    int music;  // stored before creation, -1 absent
    int fx;
    bool musicPlays, fxPlays, plainPlays, bothPlays;
  };
  // The plain clip follows the music switch. The clip marked as both needs either switch on, so it
  // is silent only when both are off.
  const Case cases[] = {
      {-1, -1, true, true, true, true},
      {0, 0, true, true, true, true},
      {1, 0, false, true, false, true},
      {0, 1, true, false, true, true},  // a clip that is both still plays while music is on
      {1, 1, false, false, false, false},
      {2, 2, false, false, false, false},  // on only when the key holds exactly 0
  };
  for (const Case& c : cases) {
    Rig rig;
    engine::SettingsStore& store = engine::CurrentSettings();
    // Stored before the manager is created, so it starts with these values. A case of -1 leaves
    // the key absent, which counts as on.
    if (c.music >= 0) store.SetInt("GAME_MUSIC_CONTROLLER", c.music);
    if (c.fx >= 0) store.SetInt("GAME_SOUNDFX_CONTROLLER", c.fx);
    // Nothing here is preloaded, so a permitted play has to use a pooled channel.
    AudioManager& m = rig.Create({Entry(*rig.musicA, false, true, false), Entry(*rig.fx, false, false, true),
                                  Entry(*rig.plain, false, false, false), Entry(*rig.both, false, true, true)});
    const std::string label = "music " + std::to_string(c.music) + ", effects " + std::to_string(c.fx);
    EXPECT_TRUE(m.audio[2].IsMusic) << "an entry that is neither counts as music";
    EXPECT_EQ(m.IsMusicEnabled(), c.musicPlays) << label;
    EXPECT_EQ(m.IsSoundFXEnabled(), c.fxPlays) << label;
    engine::LogCapture log;
    const bool expected[] = {c.musicPlays, c.fxPlays, c.plainPlays, c.bothPlays};
    const char* names[] = {"MusicA", "Fx", "Plain", "Both"};
    for (int i = 0; i < 4; ++i) {
      const size_t before = rig.Channels().size();
      m.PlaySound(names[i]);
      // No frame runs between the plays, so earlier clips are still sounding and no channel is
      // idle. A permitted play therefore adds a channel, and an unchanged size means a refusal.
      EXPECT_EQ(rig.Channels().size() > before, expected[i]) << label << ": " << names[i];
    }
    EXPECT_TRUE(log.Lines().empty()) << label << ": a refusal by switch is silent";
  }

  Rig rig;
  AudioManager& m = rig.CreateStandard();
  m.DisableMusic();
  m.DisableSoundFX();
  // The stored number reads the other way round from a usual switch: 1 is off and 0 is on.
  EXPECT_EQ(rig.Setting("GAME_MUSIC_CONTROLLER"), 1);
  EXPECT_EQ(rig.Setting("GAME_SOUNDFX_CONTROLLER"), 1);
  m.EnableMusic();
  m.EnableSoundFX();
  EXPECT_EQ(rig.Setting("GAME_MUSIC_CONTROLLER"), 0);
  EXPECT_EQ(rig.Setting("GAME_SOUNDFX_CONTROLLER"), 0);
}

TEST(AudioManager, DisablingStopsWhatPlaysAndEnablingRestartsNothing) {
  Rig rig;
  AudioManager& m = rig.CreateStandard();
  m.PlaySound("MusicA", true);
  m.PlaySound("Fx", true);
  rig.engine.RunFrame();
  m.DisableSoundFX();
  EXPECT_TRUE(rig.Source(0).IsPlaying());
  EXPECT_FALSE(rig.Source(2).IsPlaying());
  // Played at time 0, so 0.2 s of clip plus a third of the 3 s period. Unlike pooled music, a
  // stopped effect keeps this time.
  EXPECT_FLOAT_EQ(rig.Channels()[2].autoDestructTime, 0.2f + 1.0f) << "an effect's reclaim time stays";
  m.DisableMusic();
  EXPECT_FALSE(rig.Source(0).IsPlaying());
  EXPECT_EQ(rig.Channels()[0].autoDestructTime, 0.0f) << "a dedicated channel has no reclaim time";
  m.EnableMusic();
  m.EnableSoundFX();
  // The frame gives a restart the chance to show, so the checks below prove that the plays were
  // dropped and not merely delayed.
  rig.engine.RunFrame();
  EXPECT_FALSE(rig.Source(0).IsPlaying());
  EXPECT_FALSE(rig.Source(2).IsPlaying());
}

// Mend: a pooled play sets the loop flag either way, so a channel stopped while looping (by the
// effects switch, which leaves the flag) cannot loop the next one-shot it is given.
TEST(AudioManager, APooledOneShotOnAChannelStoppedWhileLoopingDoesNotLoop) {
  Rig rig;
  AudioManager& m = rig.CreateStandard();
  m.PlaySound("Fx", true);
  rig.engine.RunFrames(3);
  m.DisableSoundFX();
  // The starting point of the case: the switch stopped the channel but left its loop flag set.
  ASSERT_TRUE(rig.Source(2).loop);
  m.EnableSoundFX();
  m.PlaySound("Fx");
  ASSERT_EQ(rig.Channels().size(), 3u);
  EXPECT_FALSE(rig.Source(2).loop);
  // The 0.2 s clip has to be over by 0.5 s; with the old flag it would still be playing.
  rig.RunUntil(0.5);
  EXPECT_FALSE(rig.Source(2).IsPlaying());
}

// Mend: the -1 of a name not in the table is never used as an index.
TEST(AudioManager, AnUnknownNameIsLoggedAndNeverIndexesTheTable) {
  Rig rig;
  AudioManager& m = rig.CreateStandard();
  engine::LogCapture log;
  m.PlaySound("Nope");
  EXPECT_EQ(log.Count("Invalid AudioClip name : Nope"), 1);
  EXPECT_EQ(rig.Channels().size(), 2u);

  // A channel whose clip was changed to one outside the table is skipped by the switches.
  m.PlaySound("Fx");
  // The channel now holds a clip that the table does not list, so the switches cannot tell whether
  // it is music or an effect.
  rig.Source(2).SetClip(rig.stranger.get());
  rig.Source(2).Play();
  log.Clear();
  m.DisableMusic();
  m.DisableSoundFX();
  // Each switch looks the clip up once and logs its own failure, hence two lines. The channel is
  // passed over and plays on.
  EXPECT_EQ(log.Count("Invalid AudioClip name : Stranger"), 2);
  EXPECT_TRUE(rig.Source(2).IsPlaying());

  log.Clear();
  m.StopSound("Nope");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                           "Nope : The following sound clip wasn't added to AudioManager, please add it to audio manager"));
  // A clip outside the table gives false and an error, even though channel 2 is holding it.
  EXPECT_FALSE(m.IsSoundAlreadyPlayingInAnyAudioSource(rig.stranger.get()));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Invalid AudioSource"));
}

TEST(AudioManager, StopSoundAndTheHeldClipQuestion) {
  Rig rig;
  AudioManager& m = rig.CreateStandard();
  // The question is whether a channel holds the clip, so a preloaded clip answers yes before its
  // first play.
  EXPECT_TRUE(m.IsSoundAlreadyPlayingInAnyAudioSource(rig.musicA.get())) << "held, though not playing";
  EXPECT_FALSE(m.IsSoundAlreadyPlayingInAnyAudioSource(rig.fx.get()));
  // Playing by clip and by name both use the pool. The first play is still running, so the two
  // fill channels 2 and 3.
  m.PlaySound(rig.fx.get(), true);
  m.PlaySound("Fx", true);
  EXPECT_TRUE(m.IsSoundAlreadyPlayingInAnyAudioSource(rig.fx.get()));
  m.StopSound(rig.fx.get());
  // StopSound reaches all channels that hold the clip and clears their loop flags, which the
  // effects switch does not do.
  for (size_t i : {2u, 3u}) {
    EXPECT_FALSE(rig.Source(i).IsPlaying());
    EXPECT_FALSE(rig.Source(i).loop);
  }
  // A preloaded clip whose channel no longer holds it plays nowhere, and nothing is logged.
  rig.Source(0).SetClip(rig.stranger.get());
  engine::LogCapture log;
  // MusicA is preloaded, so it may use just its own channel and does not fall back to the pool
  // when that channel holds something else.
  m.PlaySound("MusicA");
  EXPECT_FALSE(rig.Source(0).IsPlaying());
  EXPECT_TRUE(log.Lines().empty());
}

TEST(AudioManager, ResetRemovesEveryChannelAndPreloadedOnesAreNotMadeAgain) {
  Rig rig;
  AudioManager& m = rig.CreateStandard();
  m.PlaySound("MusicA");
  m.PlaySound("Fx");
  m.ResetAudioSource();
  EXPECT_TRUE(rig.Channels().empty());
  // The count describes the table and not the living channels, so it stays at 2 after the reset.
  EXPECT_EQ(m.NumberOfPreloadedAudio(), 2);
  // The objects are removed during the frame, so the child count is read after it. It drops to
  // zero, which means the waiting pooled objects go too.
  rig.engine.RunFrame();
  EXPECT_EQ(m.Object().Node().Children().size(), 0u);
  EXPECT_EQ(rig.engine.Service<engine::AudioSystem>()->VoicesInUse(), 0);
  m.PlaySound("MusicA");
  // A preloaded clip does not borrow from the pool, so after a reset it has nowhere to play and
  // the list stays empty.
  EXPECT_TRUE(rig.Channels().empty());
}

TEST(AudioManager, StoppingTheCleanUpLetsItRunOneMorePassAndStartingItAgainResumes) {
  Rig rig;
  AudioManager& m = rig.CreateStandard(3.0f);
  m.PlaySound("Fx");
  m.PlaySound("Fx");
  m.PlaySound("Fx");
  // Three overlapping plays make 2 + 3 = 5 channels. The pass already under way still runs at 3 s
  // and takes one, leaving 4; the times at 6 and 9 s go by without a pass.
  m.StopASLCController();
  rig.RunUntil(3.05);
  EXPECT_EQ(rig.Channels().size(), 4u) << "the last pass reclaims one";
  rig.RunUntil(9.05);
  EXPECT_EQ(rig.Channels().size(), 4u);
  m.StartASLCController();
  // The period starts anew from the restart at about 9.05 s, so the next pass falls a little after
  // 12.05 s.
  rig.RunUntil(12.1);
  EXPECT_EQ(rig.Channels().size(), 3u);
}

TEST(AudioManager, ALaterCopyRemovesItsObjectAndMakesNothing) {
  Rig rig;
  AudioManager& first = rig.CreateStandard();
  // The table is copied inside the batch, so the copy has clips it could make channels for. That
  // it makes none is due to the first manager already being there.
  rig.engine.BeginBatch();
  engine::SceneObject& other = rig.engine.CreateObject("Audio 2");
  AudioManager& copy = other.AddComponent<AudioManager>();
  copy.audio = first.audio;
  rig.engine.EndBatch();
  EXPECT_EQ(AudioManager::Instance.Get(), &first);
  EXPECT_TRUE(copy.AudioSourceList().empty());
  // The removal is requested at once but carried out during the next frame, so the lookup by name
  // comes back empty only after RunFrame.
  EXPECT_TRUE(other.IsDestroyPending());
  rig.engine.RunFrame();
  EXPECT_EQ(rig.engine.FindObject("Audio 2"), nullptr);
  std::vector<engine::SoundSource*> sources;
  rig.engine.FindComponents(sources);
  EXPECT_EQ(sources.size(), 2u) << "no channel was made for the copy";
}

}  // namespace
}  // namespace com::orvane::gameplay::service
