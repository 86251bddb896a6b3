#pragma once

#include <btBulletDynamicsCommon.h>

#include "engine/physics/PhysicsLayerMatrix.h"

namespace engine::detail {

// Replaces Bullet's group and mask test, which keeps kinematic bodies away from static and
// kinematic ones: here the layer table decides every pair but static with static and pairs of one
// collision group.
class LayerPairFilter final : public btOverlapFilterCallback {
 public:
  explicit LayerPairFilter(const PhysicsLayerMatrix& layers) : layers_(layers) {}

  bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
    const auto* a = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
    if (a->isStaticObject() && b->isStaticObject()) return false;
    // The third user index carries the collision group.
    if (a->getUserIndex3() != 0 && a->getUserIndex3() == b->getUserIndex3()) return false;
    return layers_.Collide(a->getUserIndex2(), b->getUserIndex2());
  }

 private:
  const PhysicsLayerMatrix& layers_;
};

}  // namespace engine::detail
