#pragma once

#include <btBulletDynamicsCommon.h>

namespace engine::detail {

// Exact tests for the shapes a body can have, used so that casts pass over what they start in.
// A triangle mesh is a surface: it contains no point, and the sphere overlaps it when it reaches
// one of its triangles.
bool ContainsPoint(const btCollisionObject& object, const btVector3& worldPoint);
bool OverlapsSphere(const btCollisionObject& object, const btVector3& worldCenter, btScalar radius);

}  // namespace engine::detail
