#pragma once
// An engine with an in-memory settings store and a quiet log, and components whose editor values
// are set before their created hook runs, as a scene file sets them.

#include <utility>

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"

namespace com::orvane::gameplay::test {

struct QuietLog {
  QuietLog() { engine::Log::SetConsoleEnabled(false); }
  ~QuietLog() { engine::Log::SetConsoleEnabled(true); }
};

struct GameplayEngine {
  QuietLog quiet;
  engine::LogCapture log;
  engine::Engine engine;
  engine::Application& app = engine::Application::Install(engine);
  engine::SettingsStore& store = app.Settings();

  // `setup` fills in the editor values; the created hook runs after it.
  template <class T, class Setup>
  T& Make(const char* name, Setup&& setup) {
    engine.BeginBatch();
    T& component = engine.CreateObject(name).AddComponent<T>();
    std::forward<Setup>(setup)(component);
    engine.EndBatch();
    return component;
  }
  template <class T>
  T& Make(const char* name) {
    return Make<T>(name, [](T&) {});
  }
};

}  // namespace com::orvane::gameplay::test
