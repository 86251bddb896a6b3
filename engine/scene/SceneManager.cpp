/*
 * Finds scenes by name and loads them in two steps: a source prepares the scene, then Activate
 * swaps it in. Immediate, queued and background loads all end in Activate, so ids, the active
 * scene and listener calls are handled in one place. ProcessPending drives the deferred work,
 * advancing background operations before it takes the queued request. A failed preparation is
 * logged and sent to listeners without touching the loaded scenes.
 */
#include "engine/scene/SceneManager.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"

#include <algorithm>

namespace engine {
namespace {

class PreparedCodeScene final : public PreparedScene {
 public:
  explicit PreparedCodeScene(SceneManager::Builder builder) : builder_(std::move(builder)) {}
  void Instantiate(Engine& engine) override { builder_(engine); }

 private:
  SceneManager::Builder builder_;
};

}  // namespace

std::unique_ptr<PreparedScene> SceneManager::CodeSource::Prepare(const std::string& name, std::string& error) {
  auto it = builders.find(name);
  if (it == builders.end()) {
    error = "no scene named \"" + name + "\"";
    return nullptr;
  }
  // The builder is copied, so the registered one remains for later loads of the same scene.
  return std::make_unique<PreparedCodeScene>(it->second);
}

void SceneManager::Register(const std::string& name, Builder builder) { code_.builders[name] = std::move(builder); }

SceneSource* SceneManager::FindSource(const std::string& name) const {
  // Scenes built in code win over a source with the same name. The cast is needed because this
  // const method returns a pointer through which Prepare, a non-const call, is made.
  if (code_.Contains(name)) return const_cast<CodeSource*>(&code_);
  for (SceneSource* s : sources_) {
    if (s->Contains(name)) return s;
  }
  return nullptr;
}

bool SceneManager::HasScene(const std::string& name) const { return FindSource(name) != nullptr; }

bool SceneManager::LoadScene(const std::string& name, SceneLoadMode mode) {
  if (!HasScene(name)) {
    Log::Error("Scene '" + name + "' cannot be loaded: no scene of that name");
    return false;
  }
  // There is one slot: a second request before the end of the frame replaces the first.
  pending_ = std::make_unique<Request>(Request{name, mode});
  return true;
}

int SceneManager::AddLoadListener(LoadListener listener) {
  const int id = nextListener_++;
  listeners_.emplace_back(id, std::move(listener));
  return id;
}

void SceneManager::RemoveLoadListener(int id) {
  std::erase_if(listeners_, [id](const auto& p) { return p.first == id; });
}

void SceneManager::Notify(const SceneInfo& info, bool ok, const std::string& error) {
  // Iterating over a copy lets a listener add or remove listeners; one removed during the round is
  // still called in it.
  const auto snapshot = listeners_;
  for (const auto& [id, fn] : snapshot) fn(info, ok, error);
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(const std::string& name, SceneLoadMode mode) {
  if (!HasScene(name)) {
    Log::Error("Scene '" + name + "' cannot be loaded: no scene of that name");
    return nullptr;
  }
  auto op = std::make_shared<SceneLoadOperation>();
  op->name_ = name;
  op->mode_ = static_cast<int>(mode);
  background_.push_back(op);
  return op;
}

void SceneManager::AdvanceBackgroundLoads(Engine& engine) {
  if (background_.empty()) return;
  // Operations started by a scene's hooks during activation wait for the next frame.
  std::vector<std::shared_ptr<SceneLoadOperation>> ops;
  // Unfinished operations are pushed back into the emptied list below.
  ops.swap(background_);
  for (auto& op : ops) {
    if (op->done_) continue;
    // Preparation happens on an operation's first pass, so the source is looked up again here,
    // after the check made when it was requested.
    if (!op->prepared_ && op->framesElapsed_ == 0) {
      SceneSource* source = FindSource(op->name_);
      std::string message = "no scene named \"" + op->name_ + "\"";
      if (source) op->prepared_ = source->Prepare(op->name_, message);
      if (!op->prepared_) {
        op->failed_ = true;
        op->done_ = true;
        op->error_ = message;
        Log::Error("Scene '" + op->name_ + "' failed to load: " + message);
        Notify(SceneInfo{0, op->name_}, false, message);
        continue;
      }
    }
    ++op->framesElapsed_;
    // With 10 frames, pass 5 gives 0.9 * 0.5 = 0.45. The cap at 1 holds progress at 0.9 while
    // activation is disallowed and the count keeps rising.
    op->progress_ = 0.9f * std::min(1.0f, static_cast<float>(op->framesElapsed_) / static_cast<float>(backgroundFrames_));
    if (op->framesElapsed_ >= backgroundFrames_ && op->allowActivation_) {
      std::unique_ptr<PreparedScene> prepared = std::move(op->prepared_);
      Activate(engine, op->name_, static_cast<SceneLoadMode>(op->mode_), *prepared);
      op->progress_ = 1.0f;
      op->done_ = true;
      continue;
    }
    background_.push_back(op);
  }
}

bool SceneManager::ProcessPending(Engine& engine) {
  // Background scenes activate first, so a queued Replace in the same frame also clears those.
  AdvanceBackgroundLoads(engine);
  if (!pending_) return false;
  // Copied and cleared before loading, so a LoadScene call made during the load stays queued for
  // the next pass instead of being wiped.
  const Request request = *pending_;
  pending_.reset();
  LoadNow(engine, request.name, request.mode);
  return true;
}

bool SceneManager::LoadNow(Engine& engine, const std::string& name, SceneLoadMode mode, std::string* error) {
  SceneSource* source = FindSource(name);
  std::string message;
  std::unique_ptr<PreparedScene> prepared;
  if (!source) {
    message = "no scene named \"" + name + "\"";
  } else {
    prepared = source->Prepare(name, message);
  }
  if (!prepared) {
    Log::Error("Scene '" + name + "' failed to load: " + message);
    if (error) *error = message;
    Notify(SceneInfo{0, name}, false, message);
    return false;
  }
  Activate(engine, name, mode, *prepared);
  return true;
}

void SceneManager::Activate(Engine& engine, const std::string& name, SceneLoadMode mode, PreparedScene& prepared) {
  if (mode == SceneLoadMode::Replace) {
    engine.DestroySceneObjects();
    loaded_.clear();
  }
  const SceneInfo info{nextId_++, name};
  loaded_.push_back(info);
  // Ids start at 1, so an active id of 0 means nothing has loaded yet; an added scene becomes
  // active only then.
  if (mode == SceneLoadMode::Replace || active_.id == 0) active_ = info;
  ++loadCount_;
  // Restored after the batch, so an activation nested inside another scene's building returns to
  // the outer id.
  const SceneId previousBuilding = engine.BuildingScene();
  engine.SetBuildingScene(info.id);
  engine.BeginBatch();
  prepared.Instantiate(engine);
  engine.EndBatch();
  engine.SetBuildingScene(previousBuilding);
  engine.SceneLoaded(info.id);
  Notify(info, true, {});
}

}  // namespace engine
