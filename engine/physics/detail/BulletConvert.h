#pragma once
// Our vectors and rotations map one to one onto Bullet's: the same axes, the same quaternion
// product. Bullet has no notion of handedness, so nothing is mirrored.

#include <btBulletDynamicsCommon.h>

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace engine::detail {

inline btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

// Bullet places a body's origin at its centre of mass, which we keep at the shape centre; our
// poses are of the body's own frame, `center` away from it.
inline btTransform CenterTransform(Vec3 position, const Quat& rotation, Vec3 center) {
  const btQuaternion r = ToBt(rotation.Normalized());
  const btTransform frame(r, ToBt(position));
  return btTransform(r, frame * ToBt(center));
}

inline void PoseFromCenter(const btTransform& t, Vec3 center, Vec3& position, Quat& rotation) {
  position = FromBt(t.getOrigin() - t.getBasis() * ToBt(center));
  rotation = FromBt(t.getRotation());
}

}  // namespace engine::detail
