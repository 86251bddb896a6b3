#pragma once
// The application around the engine: version, data folder, the settings store and the random
// generator of the run, local date and time, and the time since start. Installed into an engine as a
// service; the engine then commits the settings store at the end of every frame that changed it.

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/random/Random.h"
#include "engine/settings/SettingsStore.h"
#include "engine/time/LocalDateTime.h"

namespace engine {

class Engine;

struct ApplicationOptions {
  // Empty: settings in memory, no files written.
  std::filesystem::path dataFolder;
  uint64_t seed = 1;
  // Local wall-clock time at the start of the run; the clock then advances with the engine's real
  // time, so headless runs (and replays) read the same dates.
  std::chrono::system_clock::time_point startTime = std::chrono::system_clock::now();
};

class Application {
 public:
  static Application& Install(Engine& engine, ApplicationOptions options = {});
  static Application* Of(const Engine& engine);

  Application(Engine& engine, ApplicationOptions options);

  static const char* Version();
  const std::filesystem::path& DataFolder() const { return options_.dataFolder; }
  SettingsStore& Settings() { return *settings_; }
  Random& Rand() { return random_; }
  uint64_t Seed() const { return options_.seed; }

  LocalDateTime LocalNow() const;
  std::chrono::system_clock::time_point Now() const;
  // Moves the wall clock on at once, frame time untouched: a test's or a window key's simulated
  // absence of hours or days, with no waiting.
  void JumpWallClock(std::chrono::system_clock::duration by) { wallClockJump_ += by; }
  double TimeSinceStart() const;

  int TargetFrameRate() const;
  void SetTargetFrameRate(int fps);

 private:
  Engine& engine_;
  ApplicationOptions options_;
  std::unique_ptr<SettingsStore> settings_;
  Random random_;
  std::chrono::system_clock::duration wallClockJump_{};
};

// For code without a component at hand (saved values, data records): the current engine's
// application services. Without an engine, an in-memory store and a generator seeded with 1.
SettingsStore& CurrentSettings();
Random& CurrentRandom();

}  // namespace engine
