/*
 * Requests a reload of the active scene and keeps the latest load error. Reload reports only
 * whether the request was accepted; the load's outcome arrives through the listener.
 */
#include "engine/window/SceneReloader.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"

namespace engine {

SceneReloader::SceneReloader(Engine& engine) : engine_(engine) {
  listener_ = engine.Scenes().AddLoadListener([this](const SceneInfo& info, bool ok, const std::string& error) {
    if (ok) {
      error_.clear();
    } else {
      error_ = info.name + ": " + error;
    }
  });
}

// The listener captures this, so it must not outlive the object.
SceneReloader::~SceneReloader() { engine_.Scenes().RemoveLoadListener(listener_); }

bool SceneReloader::Reload() {
  const std::string name = engine_.Scenes().ActiveSceneName();
  if (name.empty()) {
    error_ = "no scene is running";
    return false;
  }
  if (!engine_.Scenes().LoadScene(name)) {
    error_ = name + ": no scene of that name";
    return false;
  }
  ++reloads_;
  Log::Info("Reloading scene " + name);
  return true;
}

}  // namespace engine
