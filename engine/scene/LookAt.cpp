#include "engine/scene/LookAt.h"

#include "engine/math/Quat.h"
#include "engine/object/SceneNode.h"

namespace engine {

void LookAt(SceneNode& node, Vec3 target, Vec3 up) {
  const Vec3 forward = target - node.Position();
  if (forward.SqrMagnitude() < 1e-12f) return;
  node.SetRotation(Quat::LookRotation(forward, up));
}

}  // namespace engine
