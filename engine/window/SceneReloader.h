#pragma once
// F5 in the window: the running scene is loaded again from its source (a scene file is read from
// disk again), at the end of the next frame. A scene that fails to load (this one or any other the
// game asks for) leaves the running scene going and keeps its error here for the overlay until a
// later load succeeds.

#include <string>

namespace engine {

class Engine;

class SceneReloader {
 public:
  explicit SceneReloader(Engine& engine);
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
  Engine& engine_;
  int listener_ = 0;
  std::string error_;
  int reloads_ = 0;
};

}  // namespace engine
