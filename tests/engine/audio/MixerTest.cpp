/*
 * Drives the mixer directly, without an engine or a device, by sending commands and rendering
 * small blocks that can be worked out by hand. A command waits in a queue until the next render
 * applies it, so what a test sends shows in the samples and in the voice status only after that
 * render. Generations let the sender tell which command a status belongs to. Low rates such as 100
 * Hz keep each expected block to a few samples.
 */
#include "engine/audio/Mixer.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

// Ramp(100, 3) gives 0.1, 0.2, 0.3. Starting at 0.1 makes the first sample differ from silence,
// and distinct values show which sample was played.
SampleData Ramp(int rate, int n) {
  SampleData d;
  d.rate = rate;
  for (int i = 0; i < n; ++i) d.samples.push_back(0.1f * static_cast<float>(i + 1));
  return d;
}

MixerCommand Play(int voice, uint32_t generation, const SampleData* data, float volume = 1.0f, bool loop = false) {
  MixerCommand c;
  c.kind = MixerCommand::Play;
  c.voice = static_cast<uint16_t>(voice);
  c.generation = generation;
  // Only the pointer is stored, so the sample data must outlive every render that plays it.
  c.data = data;
  c.volume = volume;
  c.loop = loop;
  return c;
}

std::vector<float> Render(Mixer& m, int frames) {
  // Filled with 99, which no correct mix contains, so a frame that the mixer leaves unwritten is
  // noticed.
  std::vector<float> out(static_cast<size_t>(frames), 99.0f);
  m.Render(out.data(), frames);
  return out;
}

void ExpectSamples(const std::vector<float>& got, const std::vector<float>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-6f) << "sample " << i;
}

TEST(Mixer, AOneShotPlaysItsSamplesAtItsVolumeThenReportsTheEnd) {
  Mixer m(100);
  const SampleData ramp = Ramp(100, 3);
  ASSERT_TRUE(m.Send(Play(5, 1, &ramp, 0.5f)));
  EXPECT_EQ(m.Status(5).generation, 0u) << "nothing is applied before the output renders";
  ExpectSamples(Render(m, 2), {0.05f, 0.1f});
  EXPECT_TRUE(m.Status(5).playing);
  EXPECT_EQ(m.Status(5).generation, 1u);
  EXPECT_EQ(m.Status(5).position, 2u);
  // The third sample gives 0.3 * 0.5 = 0.15, and the rest of the block is filled with silence.
  ExpectSamples(Render(m, 3), {0.15f, 0.0f, 0.0f});
  EXPECT_FALSE(m.Status(5).playing);
  EXPECT_EQ(m.ConsumedCount(), 1u);
}

TEST(Mixer, VoicesAddUpLoopsWrapAndAStopSilencesAtOnce) {
  Mixer m(100);
  const SampleData ramp = Ramp(100, 2);
  m.Send(Play(0, 1, &ramp, 1.0f, true));
  m.Send(Play(1, 1, &ramp, 1.0f, false));
  // Both voices play 0.1 and 0.2, giving 0.2 and 0.4. Then the one-shot has ended and the loop
  // wraps, leaving 0.1 and 0.2.
  ExpectSamples(Render(m, 4), {0.2f, 0.4f, 0.1f, 0.2f});
  EXPECT_TRUE(m.Status(0).playing);
  EXPECT_FALSE(m.Status(1).playing);

  MixerCommand stop;
  stop.kind = MixerCommand::Stop;
  stop.voice = 0;
  stop.generation = 2;
  m.Send(stop);
  ExpectSamples(Render(m, 2), {0.0f, 0.0f});
  EXPECT_EQ(m.Status(0).generation, 2u);
  EXPECT_FALSE(m.Status(0).playing);
}

TEST(Mixer, AClipAtAnotherRateIsResampledAndTheSumIsClamped) {
  Mixer m(200);  // twice the clip's rate: every other sample lies halfway between two
  const SampleData ramp = Ramp(100, 2);
  m.Send(Play(0, 1, &ramp, 1.0f));
  // Each output frame moves half a clip sample: 0.1, then 0.15 halfway, then 0.2. The fourth lies
  // halfway between 0.2 and the silence after the end, hence 0.1.
  ExpectSamples(Render(m, 5), {0.1f, 0.15f, 0.2f, 0.1f, 0.0f});

  const SampleData loud{100, {0.8f, -0.8f}};
  m.Send(Play(1, 1, &loud));
  m.Send(Play(2, 1, &loud));
  m.SetOutputRate(100);
  // The sums are 1.6 and -1.6, clamped to 1 and -1. The output rate now equals the clip's, so no
  // interpolated values come between.
  ExpectSamples(Render(m, 2), {1.0f, -1.0f});
}

TEST(Mixer, PausedOrAtGainZeroItWritesSilenceAndPausedVoicesHoldTheirPlace) {
  Mixer m(100);
  const SampleData ramp = Ramp(100, 4);
  m.Send(Play(0, 1, &ramp));
  m.SetPaused(true);
  ExpectSamples(Render(m, 2), {0.0f, 0.0f});
  EXPECT_EQ(m.Status(0).position, 0u);
  m.SetPaused(false);
  m.SetMasterGain(0.0f);
  ExpectSamples(Render(m, 1), {0.0f});
  m.SetMasterGain(2.0f);
  // Gain zero silences but does not hold the voice: the render before used up 0.1 unheard, so this
  // one plays 0.2 * 2 = 0.4. The pause earlier left the position at 0.
  ExpectSamples(Render(m, 1), {0.4f});
}

TEST(Mixer, AFullRingRefusesCommandsWithoutBlocking) {
  Mixer m(100);
  MixerCommand volume;
  volume.kind = MixerCommand::SetVolume;
  for (size_t i = 0; i < Mixer::kQueueCapacity; ++i) ASSERT_TRUE(m.Send(volume));
  EXPECT_FALSE(m.Send(volume));
  // The refused command is not counted as sent.
  EXPECT_EQ(m.SentCount(), Mixer::kQueueCapacity);
  Render(m, 1);
  EXPECT_EQ(m.ConsumedCount(), Mixer::kQueueCapacity);
  EXPECT_TRUE(m.Send(volume));
  MixerCommand outOfRange = volume;
  // Valid voices run from 0 to kVoiceCount - 1. The ring has room again by now, so the refusal
  // comes from the voice number.
  outOfRange.voice = Mixer::kVoiceCount;
  EXPECT_FALSE(m.Send(outOfRange));
}

}  // namespace
}  // namespace engine
