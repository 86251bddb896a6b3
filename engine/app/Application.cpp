/*
 * Creates the application services for an engine and gives the free functions a way to reach them.
 * Install hands the object to the engine and hooks the settings commit to the end of the frame;
 * CurrentSettings and CurrentRandom then find it through the current engine, or fall back to
 * statics of their own.
 */
#include "engine/app/Application.h"

#include <system_error>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"

namespace engine {

Application& Application::Install(Engine& engine, ApplicationOptions options) {
  Application& app = engine.InstallService(std::make_unique<Application>(engine, std::move(options)));
  engine.SetEndOfFrameCommit([&app] {
    if (app.settings_->HasPendingChanges()) app.settings_->Commit();
  });
  return app;
}

Application* Application::Of(const Engine& engine) { return engine.Service<Application>(); }

// options_ is declared before random_ and so is initialised first; the seed must come from it,
// since the parameter has been moved from.
Application::Application(Engine& engine, ApplicationOptions options)
    : engine_(engine), options_(std::move(options)), random_(options_.seed) {
  if (options_.dataFolder.empty()) {
    settings_ = SettingsStore::InMemory();
    return;
  }
  std::error_code ec;
  std::filesystem::create_directories(options_.dataFolder, ec);
  if (ec) {
    Log::Error("Cannot create the data folder " + options_.dataFolder.string() + ": " + ec.message());
  }
  settings_ = SettingsStore::OpenFile(options_.dataFolder / "settings.db");
}

const char* Application::Version() { return BOXING_VERSION; }

std::chrono::system_clock::time_point Application::Now() const {
  const auto elapsed = std::chrono::duration<double>(engine_.GetTime().RealTime());
  // With a start of 10:00, 90 seconds of real time and a jump of 2 hours, this gives 12:01:30.
  return options_.startTime + std::chrono::duration_cast<std::chrono::system_clock::duration>(elapsed) +
         wallClockJump_;
}

LocalDateTime Application::LocalNow() const { return ToLocalDateTime(Now()); }

double Application::TimeSinceStart() const { return engine_.GetTime().RealTime(); }

int Application::TargetFrameRate() const { return engine_.GetTime().TargetFrameRate(); }
void Application::SetTargetFrameRate(int fps) { engine_.GetTime().SetTargetFrameRate(fps); }

SettingsStore& CurrentSettings() {
  if (Engine* e = Engine::Current()) {
    if (Application* app = Application::Of(*e)) return app->Settings();
  }
  // Built on first use and shared by later calls; what is stored here is gone when the process
  // ends.
  static std::unique_ptr<SettingsStore> fallback = SettingsStore::InMemory();
  return *fallback;
}

Random& CurrentRandom() {
  if (Engine* e = Engine::Current()) {
    if (Application* app = Application::Of(*e)) return app->Rand();
  }
  static Random fallback(1);
  return fallback;
}

}  // namespace engine
