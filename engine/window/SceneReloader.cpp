/*
 * Asks for the active scene to be loaded again and settles the asset database's fresh read when a
 * load ends. Reload opens that read; Loaded, the listener called for any scene's load, keeps or
 * abandons it.
 */
#include "engine/window/SceneReloader.h"

#include "engine/asset/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"

namespace engine {

SceneReloader::SceneReloader(Engine& engine, AssetDatabase* assets)
    : engine_(engine), assets_(assets ? *assets : AssetDatabase::Instance()) {
  listener_ = engine.Scenes().AddLoadListener([this](const SceneInfo& info, bool ok, const std::string& error) {
    Loaded(info.id, info.name, ok, error);
  });
}

SceneReloader::~SceneReloader() {
  engine_.Scenes().RemoveLoadListener(listener_);
  // A reload still waiting for its frame reads from the cache as it was.
  if (!reloading_.empty()) assets_.AbandonFreshRead();
}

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
  // Opened once the load is accepted, so a refused reload leaves no fresh read behind.
  assets_.BeginFreshRead();
  reloading_ = name;
  ++reloads_;
  Log::Info("Reloading scene " + name);
  return true;
}

void SceneReloader::Loaded(int scene, const std::string& name, bool ok, const std::string& error) {
  if (!ok) {
    error_ = name + ": " + error;
    // A failure of some other scene leaves the pending reload and its fresh read in place.
    if (name == reloading_) {
      reloading_.clear();
      assets_.AbandonFreshRead();
    }
    return;
  }
  error_.clear();
  // Whatever scene came in was read with the fresh assets: they are the cache now.
  reloading_.clear();
  if (assets_.ReadingFresh()) assets_.KeepFreshRead();
  if (assets_.RetiredCount() > 0 && OnlyObjectsOf(scene)) assets_.DropRetired();
}

bool SceneReloader::OnlyObjectsOf(int scene) const {
  for (const auto& object : engine_.Objects()) {
    // An object kept from another scene may still hold retired assets; one already marked for
    // destruction does not hold them back.
    if (object->Scene() != scene && !object->IsDestroyPending()) return false;
  }
  return true;
}

}  // namespace engine
