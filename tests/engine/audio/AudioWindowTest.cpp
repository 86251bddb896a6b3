// The window's sound device: SDL's thread renders the mixer. With SDL's disk driver the samples
// land in a file this test reads back. The suite's name contains "window": runs that cannot open
// windows (the sanitizer preset) leave it out by name.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundListener.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Engine.h"
#include "engine/window/VirtualDisplay.h"
#include "engine/window/WindowRunner.h"
#include "engine/window/WindowSession.h"
#include "engine/window/WindowTestScene.h"

namespace engine {
namespace {

// Sets environment variables for one test and puts them back.
struct ScopedEnv {
  std::vector<std::pair<std::string, std::string>> saved;
  // Variables that did not exist before are kept apart, because restoring them means removing
  // them, not setting them to an empty value.
  std::vector<std::string> unset;
  void Set(const char* name, const std::string& value) {
    // The old value is copied into a string before setenv runs, since the pointer from getenv may
    // not stay valid once the variable changes.
    if (const char* old = std::getenv(name)) {
      saved.emplace_back(name, old);
    } else {
      unset.emplace_back(name);
    }
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    for (auto& [n, v] : saved) setenv(n.c_str(), v.c_str(), 1);
    for (auto& n : unset) unsetenv(n.c_str());
  }
};

TEST(audio_window, TheDiskDriverWritesTheMixersNonSilentSamples) {
  if (!test::VirtualDisplay::Ensure()) GTEST_SKIP() << "no X display (neither Xvfb nor DISPLAY)";
  const std::filesystem::path out = std::filesystem::path(BOXING_TEST_BINARY_DIR) / "window" / "sound.raw";
  std::filesystem::create_directories(out.parent_path());
  // A file left by an earlier run would otherwise let the checks pass on old samples.
  std::filesystem::remove(out);
  ScopedEnv env;
  // Both variables have to be set before RunWindow opens the sound device, which is when SDL looks
  // for its driver.
  env.Set("SDL_AUDIODRIVER", "disk");
  env.Set("SDL_DISKAUDIOFILE", out.string());

  test::WindowTestEngine e("");
  std::vector<float> tone(22050);
  // One second of 440 Hz holds 440 whole cycles, so the loop joins end to start without a jump.
  for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.5f * std::sin(2.0f * 3.14159265f * 440.0f * i / 22050.0f);
  auto clip = SoundClip::FromSamples("tone", 22050, std::move(tone));
  SceneObject& speaker = e.engine->CreateObject("speaker");
  speaker.AddComponent<SoundListener>();
  SoundSource& source = speaker.AddComponent<SoundSource>();
  source.SetClip(clip.get());
  source.SetLoop(true);

  WindowOptions options;
  options.title = "audio window test";
  options.width = 160;
  options.height = 120;
  options.x = 0;
  options.y = 0;
  options.clock = e.clock;
  options.quitAfterSeconds = 1.0;
  bool attached = false;
  bool playing = false;
  options.onStart = [&](WindowSession&) {
    // Recorded while the window is open, because the output is detached again by the time
    // RunWindow returns.
    attached = e.engine->Service<AudioSystem>()->HasAttachedOutput();
    source.Play();
  };
  // Latches to true once any frame sees the source playing, so its state after closing does not
  // matter.
  options.onFrame = [&](WindowSession&) { playing = playing || source.IsPlaying(); };
  ASSERT_EQ(RunWindow(*e.engine, options), 0);
  EXPECT_TRUE(attached) << "the window opened SDL's device";
  EXPECT_TRUE(playing);
  EXPECT_FALSE(e.engine->Service<AudioSystem>()->HasAttachedOutput()) << "handed back when the window closed";

  std::ifstream in(out, std::ios::binary);
  ASSERT_TRUE(in) << out;
  std::vector<int16_t> samples;
  int16_t s = 0;
  while (in.read(reinterpret_cast<char*>(&s), sizeof s)) samples.push_back(s);
  ASSERT_GT(samples.size(), 4096u) << "a second's worth of buffers";
  int loud = 0;
  int peak = 0;
  for (int16_t v : samples) {
    // The int16_t is promoted to int first, so even -32768 has a valid absolute value.
    loud += std::abs(v) > 1000 ? 1 : 0;
    peak = std::max(peak, std::abs(static_cast<int>(v)));
  }
  // A steady tone of this height is above 1000 in well over nine tenths of its samples. Asking for
  // one tenth leaves room for silence around the playback.
  EXPECT_GT(loud, static_cast<int>(samples.size() / 10));
  // An amplitude of 0.5 in 16-bit samples is 0.5 * 32768 = 16384.
  EXPECT_NEAR(peak, 16384, 600) << "the tone at half scale";
}

}  // namespace
}  // namespace engine
