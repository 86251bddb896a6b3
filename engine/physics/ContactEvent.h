#pragma once

#include "engine/math/Vec3.h"
#include "engine/physics/PhysicsBodyId.h"

namespace engine {

inline constexpr int kMaxContactPoints = 4;

// One touching point as one of the two bodies (the receiver) sees it.
struct ContactPoint {
  Vec3 point;               // on the other body's surface
  Vec3 normal;              // unit, from the other body towards the receiver
  float separation = 0.0f;  // <= 0; its magnitude is the penetration depth
};

// One touching point with both sides' data.
struct ContactPairPoint {
  Vec3 onA;
  Vec3 onB;
  Vec3 normalOnB;  // unit, on b's surface, from b towards a
  float separation = 0.0f;
};

// Two bodies that began (or stopped) touching in the last step. Exit events carry no points.
struct ContactEvent {
  PhysicsBodyId a;
  PhysicsBodyId b;
  bool trigger = false;  // either body is a trigger
  int pointCount = 0;
  ContactPairPoint points[kMaxContactPoints];

  bool Involves(PhysicsBodyId body) const { return body == a || body == b; }
  // The body that is not `receiver`.
  PhysicsBodyId Other(PhysicsBodyId receiver) const { return receiver == a ? b : a; }

  ContactPoint PointForA(int i) const {
    const ContactPairPoint& p = points[i];
    return {p.onB, p.normalOnB, p.separation};
  }
  ContactPoint PointForB(int i) const {
    const ContactPairPoint& p = points[i];
    return {p.onA, -p.normalOnB, p.separation};
  }
  // The i-th point seen from `receiver`, which must be a or b.
  ContactPoint PointFor(PhysicsBodyId receiver, int i) const { return receiver == b ? PointForB(i) : PointForA(i); }
};

}  // namespace engine
