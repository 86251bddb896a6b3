/*
 * Keeps one engine's cameras sorted by creation sequence, as plain pointers it does not own, so a
 * camera must be removed before it is destroyed.
 */
#include "engine/camera/CameraList.h"

#include <algorithm>
#include <memory>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"

namespace engine {

CameraList& CameraList::Of(Engine& engine) {
  if (CameraList* list = engine.Service<CameraList>()) return *list;
  return engine.InstallService(std::make_unique<CameraList>());
}

void CameraList::Add(Camera& camera) {
  if (std::find(cameras_.begin(), cameras_.end(), &camera) != cameras_.end()) return;
  // A re-enabled camera returns to its creation place: 2 goes between 1 and 3.
  auto at = std::upper_bound(cameras_.begin(), cameras_.end(), &camera, [](const Camera* a, const Camera* b) {
    return a->CreationSequence() < b->CreationSequence();
  });
  cameras_.insert(at, &camera);
}

void CameraList::Remove(Camera& camera) { std::erase(cameras_, &camera); }

}  // namespace engine
