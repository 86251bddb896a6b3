#pragma once
// F5 in the window: the running scene is loaded again from its source at the end of the next frame,
// and every data asset it names is read from its file again (a scene file is read from disk again
// too). A scene that fails to load (this one or any other the game asks for) leaves the running
// scene going, with the assets it holds, and keeps its error here for the overlay until a later
// load succeeds.
//
// The assets held before a reload are never changed or destroyed under a holder: the new scene gets
// new asset objects, and the old ones go once no object from before the reload is left (an object
// that survives scene loads keeps the ones it holds).

#include <string>

namespace engine {

class AssetDatabase;
class Engine;

class SceneReloader {
 public:
  // `assets`: the database the scene sources read through; the process-wide one when null.
  explicit SceneReloader(Engine& engine, AssetDatabase* assets = nullptr);
  ~SceneReloader();
  SceneReloader(const SceneReloader&) = delete;
  SceneReloader& operator=(const SceneReloader&) = delete;

  // False (with the error kept) when no scene is running or the running one has no source.
  bool Reload();

  bool HasError() const { return !error_.empty(); }
  // "<scene>: <message>" of the last failed load; empty once a load succeeds.
  const std::string& Error() const { return error_; }
  int Reloads() const { return reloads_; }

 private:
  void Loaded(int scene, const std::string& name, bool ok, const std::string& error);
  bool OnlyObjectsOf(int scene) const;

  Engine& engine_;
  AssetDatabase& assets_;
  int listener_ = 0;
  std::string error_;
  std::string reloading_;  // the scene a reload asked for, until its load ends
  int reloads_ = 0;
};

}  // namespace engine
