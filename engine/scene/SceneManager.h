#pragma once
// Scenes by name. A load requested during a frame is carried out at the end of that frame: on
// `Replace`, every object that does not survive scene loads is destroyed (its destroyed hooks run)
// before the new scene's objects are created; then all created hooks, then all enabled hooks.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Engine;

enum class SceneLoadMode { Replace, Add };

using SceneId = int;

// A scene read and checked, ready to create its objects. Preparing may fail; creating may not, so a
// bad scene never half-replaces the running one.
class PreparedScene {
 public:
  virtual ~PreparedScene() = default;
  // Creates the scene's objects; the engine has opened a batch around this call.
  virtual void Instantiate(Engine& engine) = 0;
};

// Where scenes come from: scenes built in code, scene files.
class SceneSource {
 public:
  virtual ~SceneSource() = default;
  virtual bool Contains(const std::string& name) const = 0;
  // Null with a message when the scene cannot be read. May run on a worker thread.
  virtual std::unique_ptr<PreparedScene> Prepare(const std::string& name, std::string& error) = 0;
};

// A scene loading in the background. Its progress rises to 0.9 and stops there while activation is
// held back; once allowed, the scene activates at the end of a frame and progress reads 1. Headless,
// a load takes a fixed number of frames, so runs repeat exactly.
class SceneLoadOperation {
 public:
  float Progress() const { return progress_; }
  bool IsDone() const { return done_; }
  bool Failed() const { return failed_; }
  const std::string& Error() const { return error_; }
  const std::string& SceneName() const { return name_; }
  bool AllowSceneActivation() const { return allowActivation_; }
  void SetAllowSceneActivation(bool allow) { allowActivation_ = allow; }

 private:
  friend class SceneManager;
  std::string name_;
  int mode_ = 0;
  float progress_ = 0.0f;
  int framesElapsed_ = 0;
  bool allowActivation_ = true;
  bool done_ = false;
  bool failed_ = false;
  std::string error_;
  std::unique_ptr<class PreparedScene> prepared_;
};

struct SceneInfo {
  SceneId id = 0;
  std::string name;
};

class SceneManager {
 public:
  using Builder = std::function<void(Engine&)>;
  // Called after each scene load with the scene and whether it loaded.
  using LoadListener = std::function<void(const SceneInfo&, bool ok, const std::string& error)>;

  // A scene built in code.
  void Register(const std::string& name, Builder builder);
  // Sources are asked in the order added, after the scenes built in code. Not owned.
  void AddSource(SceneSource& source) { sources_.push_back(&source); }
  bool HasScene(const std::string& name) const;

  // Queues a load for the end of the frame. Returns false (and logs) when no scene has that name.
  bool LoadScene(const std::string& name, SceneLoadMode mode = SceneLoadMode::Replace);
  bool LoadPending() const { return pending_ != nullptr; }
  // Starts a background load; the returned operation reports progress. Null (and a logged error)
  // when no scene has that name.
  std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name, SceneLoadMode mode = SceneLoadMode::Replace);
  // Frames a background load takes before it can activate.
  void SetBackgroundLoadFrames(int frames) { backgroundFrames_ = frames < 1 ? 1 : frames; }

  const SceneInfo& ActiveScene() const { return active_; }
  const std::string& ActiveSceneName() const { return active_.name; }
  int LoadedSceneCount() const { return static_cast<int>(loaded_.size()); }
  int LoadCount() const { return loadCount_; }

  int AddLoadListener(LoadListener listener);
  void RemoveLoadListener(int id);

  // Engine internal: carries out a pending load now. Returns whether one was carried out.
  bool ProcessPending(Engine& engine);
  // Loads a scene at once (the runner's first scene, tests). Returns false with a logged error.
  bool LoadNow(Engine& engine, const std::string& name, SceneLoadMode mode, std::string* error = nullptr);
  // Switches to a scene already prepared (background loads).
  void Activate(Engine& engine, const std::string& name, SceneLoadMode mode, PreparedScene& prepared);
  SceneSource* FindSource(const std::string& name) const;

 private:
  struct Request {
    std::string name;
    SceneLoadMode mode;
  };
  void Notify(const SceneInfo& info, bool ok, const std::string& error);

  class CodeSource final : public SceneSource {
   public:
    std::map<std::string, Builder> builders;
    bool Contains(const std::string& name) const override { return builders.count(name) > 0; }
    std::unique_ptr<PreparedScene> Prepare(const std::string& name, std::string& error) override;
  };

  CodeSource code_;
  std::vector<SceneSource*> sources_;
  void AdvanceBackgroundLoads(Engine& engine);

  std::unique_ptr<Request> pending_;
  std::vector<std::shared_ptr<SceneLoadOperation>> background_;
  int backgroundFrames_ = 10;
  SceneInfo active_;
  std::vector<SceneInfo> loaded_;
  SceneId nextId_ = 1;
  int loadCount_ = 0;
  std::vector<std::pair<int, LoadListener>> listeners_;
  int nextListener_ = 1;
};

}  // namespace engine
