#include "engine/scene/LookAt.h"

#include "engine/object/SceneNode.h"

namespace engine {

Quat LookAt(Vec3 from, Vec3 to, Quat current, Vec3 up) {
  const Vec3 forward = to - from;
  // LookRotation answers a zero direction with the identity, which would snap the node around.
  if (forward.SqrMagnitude() < 1e-12f) return current;
  return Quat::LookRotation(forward, up);
}

void LookAt(SceneNode& node, Vec3 target, Vec3 up) {
  node.SetRotation(LookAt(node.Position(), target, node.Rotation(), up));
}

}  // namespace engine
