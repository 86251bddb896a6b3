// Sources, the listener and the headless output: playback advances by each frame's real delta,
// so the same game code runs without a device and tests read what would be heard.
#include "engine/audio/SoundSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundListener.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

// A constant tone: every sample at `level`, for `seconds` at 22050 Hz.
std::unique_ptr<SoundClip> Tone(const char* name, float seconds, float level = 0.5f) {
  // The length is cut to a whole number of samples: 0.05 s is 1102.5, so the clip gets 1102.
  return SoundClip::FromSamples(name, 22050, std::vector<float>(static_cast<size_t>(seconds * 22050), level));
}

// Members are built in the order declared: the engine first, then the audio system installed in
// it, then the object and its source. Reordering them would use an engine that does not exist yet.
// The listener is optional so that a test can run without one.
struct AudioScene {
  Engine engine;
  AudioSystem& audio = AudioSystem::Install(engine);
  SceneObject& object = engine.CreateObject("speaker");
  SoundSource& source = object.AddComponent<SoundSource>();

  explicit AudioScene(bool listener = true) {
    if (listener) object.AddComponent<SoundListener>();
  }
  float Peak() const { return const_cast<AudioSystem&>(audio).Headless().Peak(); }
};

TEST(SoundSource, PlaysForItsClipsLengthInRealTimeAndIsHeardAtItsVolume) {
  AudioScene s;
  auto clip = Tone("tone", 0.1f);
  s.source.SetClip(clip.get());
  s.source.SetVolume(0.5f);
  EXPECT_FALSE(s.source.IsPlaying()) << "a source does not play when created";
  s.source.Play();
  EXPECT_TRUE(s.source.IsPlaying()) << "a request not yet rendered counts as playing";
  s.engine.RunFrame();
  EXPECT_TRUE(s.source.IsPlaying());
  // One frame is 22050 / 60 = 367.5 samples. The first block has 367 and the half left over counts
  // towards the next.
  EXPECT_EQ(s.audio.Headless().LastBlock().size(), 367u) << "1/60 s at 22050 Hz, the fraction carried";
  EXPECT_NEAR(s.source.Time(), 367.0f / 22050.0f, 1e-6f);
  // A level of 0.5 at volume 0.5 gives 0.25.
  EXPECT_FLOAT_EQ(s.Peak(), 0.25f);
  // After five frames about 1837 of the clip's 2205 samples have gone out; the sixth frame reaches
  // 2205 exactly.
  s.engine.RunFrames(4);
  EXPECT_TRUE(s.source.IsPlaying());
  s.engine.RunFrame();  // 0.1 s: the last sample went out
  EXPECT_FALSE(s.source.IsPlaying());
  s.engine.RunFrame();
  const auto block = s.audio.Headless().LastBlock();
  EXPECT_TRUE(std::all_of(block.begin(), block.end(), [](float v) { return v == 0.0f; }));
}

TEST(SoundSource, ALoopKeepsPlayingAndStopOrDisablingSilencesIt) {
  AudioScene s;
  auto clip = Tone("loop", 0.05f);
  s.source.SetClip(clip.get());
  s.source.SetLoop(true);
  s.source.Play();
  // Thirty frames are half a second, ten times the clip's length, so only a loop can still be
  // playing.
  s.engine.RunFrames(30);
  EXPECT_TRUE(s.source.IsPlaying());
  s.source.Stop();
  // Stop shows in IsPlaying at once, before the output has rendered; the check after the next
  // frame confirms that the output agrees.
  EXPECT_FALSE(s.source.IsPlaying());
  s.engine.RunFrame();
  EXPECT_FALSE(s.source.IsPlaying());
  EXPECT_EQ(s.audio.Headless().LastBlock()[0], 0.0f);

  s.source.Play();
  s.engine.RunFrame();
  s.source.SetEnabled(false);
  EXPECT_FALSE(s.source.IsPlaying());
  // A loop switched off while playing ends at the clip's end.
  s.source.SetEnabled(true);
  s.source.Play();
  s.engine.RunFrame();
  s.source.SetLoop(false);
  // Together with the frame before, these cover about 1837 samples, more than the clip's 1102, so
  // the end has been passed.
  s.engine.RunFrames(4);
  EXPECT_FALSE(s.source.IsPlaying());
}

TEST(SoundSource, NothingIsHeardWithoutAnEnabledListenerAndThePauseHoldsEverySound) {
  LogCapture log;
  AudioScene s(false);
  auto clip = Tone("tone", 1.0f);
  s.source.SetClip(clip.get());
  s.source.Play();
  s.engine.RunFrames(2);
  // Without a listener the sound is silent but still runs on.
  EXPECT_TRUE(s.source.IsPlaying());
  EXPECT_EQ(s.Peak(), 0.0f);
  // Two frames ran but the message appears once, so it is not repeated each frame.
  EXPECT_EQ(log.Count("Audio: no SoundListener is enabled, so nothing is heard"), 1);

  SoundListener& ears = s.object.AddComponent<SoundListener>();
  ears.volume = 0.5f;
  s.engine.RunFrame();
  // The clip's 0.5 times the listener's volume of 0.5.
  EXPECT_FLOAT_EQ(s.Peak(), 0.25f);

  const float before = s.source.Time();
  s.engine.NotifyPause(true);
  // Clears the 0.25 reached before the pause, so that the peak below speaks for the paused frames
  // alone.
  s.audio.Headless().ResetPeak();
  s.engine.RunFrames(3);
  EXPECT_EQ(s.Peak(), 0.0f);
  EXPECT_FLOAT_EQ(s.source.Time(), before);
  s.engine.NotifyPause(false);
  s.engine.RunFrame();
  EXPECT_GT(s.source.Time(), before);
}

TEST(SoundSource, VoicesGoBackWhenSourcesAreDestroyedAndACloneHasItsOwn) {
  AudioScene s;
  auto clip = Tone("tone", 1.0f);
  s.source.SetClip(clip.get());
  s.source.Play();
  SceneObject& copy = s.engine.Clone(s.object);
  SoundSource* copied = copy.GetComponent<SoundSource>();
  ASSERT_NE(copied, nullptr);
  // The clone takes over the clip, as its Play below works without SetClip, but not the playing
  // state of the original.
  EXPECT_FALSE(copied->IsPlaying());
  copied->Play();
  s.engine.RunFrame();
  EXPECT_EQ(s.audio.VoicesInUse(), 2);
  EXPECT_FLOAT_EQ(s.Peak(), 1.0f) << "two sources of 0.5 add up";
  s.engine.Destroy(copy);
  // The voice count is read after a frame, once the destruction and the return of the voice have
  // been carried out.
  s.engine.RunFrame();
  EXPECT_EQ(s.audio.VoicesInUse(), 1);
  EXPECT_TRUE(s.source.IsPlaying());
}

TEST(SoundSource, AClipDroppedWhilePlayingStaysReadableUntilTheOutputLetsGo) {
  AudioScene s;
  auto clip = Tone("tone", 1.0f, 0.75f);
  s.source.SetClip(clip.get());
  s.source.Play();
  clip.reset();  // the asset goes (a database reset): the reference reads empty, the samples live on
  EXPECT_EQ(s.source.Clip(), nullptr);
  // Playback goes on although Clip() is already null: the samples are kept alive apart from the
  // clip object.
  s.engine.RunFrames(2);
  EXPECT_TRUE(s.source.IsPlaying());
  EXPECT_FLOAT_EQ(s.Peak(), 0.75f);
  s.source.Stop();
  s.engine.RunFrame();
  EXPECT_FALSE(s.source.IsPlaying());
}

TEST(SoundSource, WithoutAClipOrSamplesNothingPlays) {
  AudioScene s;
  s.source.Play();
  EXPECT_FALSE(s.source.IsPlaying());
  // Differs from the case above in that a clip is set but has no samples. Neither request may take
  // up a voice.
  SoundClip unnamed;  // an asset with no file behind it
  s.source.SetClip(&unnamed);
  s.source.Play();
  EXPECT_FALSE(s.source.IsPlaying());
  EXPECT_EQ(s.audio.VoicesInUse(), 0);
}

}  // namespace
}  // namespace engine
