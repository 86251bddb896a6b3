#pragma once
// The enabled cameras of one engine, in creation order, for finding the main camera without a
// scan of the scene. Installed on the engine by the first camera that is enabled.

#include <vector>

namespace engine {

class Camera;
class Engine;

class CameraList {
 public:
  static CameraList& Of(Engine& engine);

  void Add(Camera& camera);
  void Remove(Camera& camera);
  const std::vector<Camera*>& Cameras() const { return cameras_; }

 private:
  std::vector<Camera*> cameras_;
};

}  // namespace engine
