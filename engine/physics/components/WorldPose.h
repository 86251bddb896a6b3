#pragma once
// A node's world position, rotation and scale in one walk up its parents (SceneNode's own getters
// walk the chain once per value).

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/object/SceneNode.h"

namespace engine {

struct WorldPose {
  Vec3 position;
  Quat rotation;
  Vec3 scale = Vec3::One();

  static WorldPose Of(const SceneNode& node) {
    WorldPose w{node.LocalPosition(), node.LocalRotation(), node.LocalScale()};
    for (const SceneNode* p = node.Parent(); p; p = p->Parent()) {
      w.position = p->LocalPosition() + p->LocalRotation() * Vec3::Scale(p->LocalScale(), w.position);
      w.rotation = p->LocalRotation() * w.rotation;
      w.scale = Vec3::Scale(p->LocalScale(), w.scale);
    }
    w.rotation = w.rotation.Normalized();
    return w;
  }
};

}  // namespace engine
