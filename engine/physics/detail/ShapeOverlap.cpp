/*
 * Tests a body's shape against a world point or a sphere. Both entry points first bring the point
 * into the body's local space. Solids then go through DistanceToSolid, which reports a distance
 * and whether the point is strictly inside. Triangle meshes have no inside, so OverlapsSphere
 * sends a probe over the triangles near the sphere instead.
 */
#include "engine/physics/detail/ShapeOverlap.h"

#include <algorithm>

namespace engine::detail {
namespace {

btVector3 ClosestOnSegment(const btVector3& p, const btVector3& a, const btVector3& b) {
  const btVector3 ab = b - a;
  const btScalar len2 = ab.length2();
  // A capsule without a straight part has both ends in one place; returning early avoids dividing
  // by zero.
  if (len2 <= 0.0f) return a;
  const btScalar t = std::clamp((p - a).dot(ab) / len2, btScalar(0), btScalar(1));
  return a + ab * t;
}

btVector3 ClosestOnBox(const btVector3& p, const btVector3& half) {
  return {std::clamp(p.x(), -half.x(), half.x()), std::clamp(p.y(), -half.y(), half.y()),
          std::clamp(p.z(), -half.z(), half.z())};
}

// Closest point of triangle abc to p, by the triangle's Voronoi regions.
btVector3 ClosestOnTriangle(const btVector3& p, const btVector3& a, const btVector3& b, const btVector3& c) {
  const btVector3 ab = b - a, ac = c - a, ap = p - a;
  const btScalar d1 = ab.dot(ap), d2 = ac.dot(ap);
  // The dot products place p along the edges from a; when neither is positive, p lies behind both
  // edges and the corner is nearest.
  if (d1 <= 0 && d2 <= 0) return a;
  const btVector3 bp = p - b;
  const btScalar d3 = ab.dot(bp), d4 = ac.dot(bp);
  if (d3 >= 0 && d4 <= d3) return b;
  const btScalar vc = d1 * d4 - d3 * d2;
  // vc is the unscaled weight of c, not positive when p lies beyond edge ab. For a (0,0,0), b
  // (4,0,0), c (0,4,0) and p (1,-2,0), d1 is 4 and d3 is -12, so the result is a quarter along ab:
  // (1,0,0).
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
  const btVector3 cp = p - c;
  const btScalar d5 = ab.dot(cp), d6 = ac.dot(cp);
  if (d6 >= 0 && d5 <= d6) return c;
  const btScalar vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
  const btScalar va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  // Here p projects inside the triangle, and dividing by the sum turns the weights into
  // barycentric coordinates. With the same triangle and p (1,1,5), va, vb and vc are 128, 64 and
  // 64, giving (1,1,0).
  const btScalar denom = 1 / (va + vb + vc);
  return a + ab * (vb * denom) + ac * (vc * denom);
}

// Receives the triangles Bullet finds near the sphere and remembers whether one comes closer than
// the radius. The callback cannot stop the walk, so after a hit it merely skips the remaining
// tests.
class SphereTriangleProbe final : public btTriangleCallback {
 public:
  SphereTriangleProbe(const btVector3& center, btScalar radius) : center_(center), radius2_(radius * radius) {}
  void processTriangle(btVector3* tri, int, int) override {
    if (!hit_ && (ClosestOnTriangle(center_, tri[0], tri[1], tri[2]) - center_).length2() < radius2_) hit_ = true;
  }
  bool Hit() const { return hit_; }

 private:
  btVector3 center_;
  btScalar radius2_;
  bool hit_ = false;
};

// Distance from a local point to the solid's surface region: how far the nearest solid point is,
// with zero meaning inside or on it. Meshes are handled apart.
btScalar DistanceToSolid(const btCollisionShape& shape, const btVector3& p, bool& inside) {
  switch (shape.getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE: {
      const btScalar r = static_cast<const btSphereShape&>(shape).getRadius();
      const btScalar d = p.length() - r;
      inside = d < 0;
      return std::max(d, btScalar(0));
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& capsule = static_cast<const btCapsuleShape&>(shape);
      const btScalar h = capsule.getHalfHeight();
      // Bullet's capsule runs along local y, and its half height reaches only to the cap centres,
      // so the radius is taken off afterwards.
      const btVector3 q = ClosestOnSegment(p, {0, -h, 0}, {0, h, 0});
      const btScalar d = (p - q).length() - capsule.getRadius();
      inside = d < 0;
      return std::max(d, btScalar(0));
    }
    case BOX_SHAPE_PROXYTYPE: {
      // The margin is included because it was carved out of the box; without it the box would test
      // too small.
      const btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
      inside = std::abs(p.x()) < half.x() && std::abs(p.y()) < half.y() && std::abs(p.z()) < half.z();
      return (p - ClosestOnBox(p, half)).length();
    }
    default:
      // Mesh shapes land here from ContainsPoint, which therefore reports them as containing
      // nothing.
      inside = false;
      return BT_LARGE_FLOAT;
  }
}

}  // namespace

bool ContainsPoint(const btCollisionObject& object, const btVector3& worldPoint) {
  // A body's transform only rotates and moves, so local distances equal world distances and a
  // radius needs no conversion.
  const btVector3 local = object.getWorldTransform().invXform(worldPoint);
  bool inside = false;
  DistanceToSolid(*object.getCollisionShape(), local, inside);
  return inside;
}

bool OverlapsSphere(const btCollisionObject& object, const btVector3& worldCenter, btScalar radius) {
  const btCollisionShape& shape = *object.getCollisionShape();
  const btVector3 local = object.getWorldTransform().invXform(worldCenter);
  if (shape.getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE) {
    SphereTriangleProbe probe(local, radius);
    const btVector3 extent(radius, radius, radius);
    // The box around the sphere only narrows down the triangles; the probe makes the exact test.
    static_cast<const btConcaveShape&>(shape).processAllTriangles(&probe, local - extent, local + extent);
    return probe.Hit();
  }
  bool inside = false;
  const btScalar d = DistanceToSolid(shape, local, inside);
  // The flag matters for a zero radius: inside a solid d is 0, which is not below 0. Merely
  // touching from outside does not count as overlap.
  return inside || d < radius;
}

}  // namespace engine::detail
