/*
 * Checks a shape description and builds the matching Bullet shape into a body record. BuildShape
 * picks the case by type and hands meshes to BuildMesh, which also copies the vertices and indices
 * that the shape goes on reading. A refusal logs its reason and returns before the record is
 * changed, so the caller must look at the result before using the shape.
 */
#include "engine/physics/detail/ShapeBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"
#include "engine/physics/detail/BulletConvert.h"

namespace engine::detail {
namespace {

// Zero, negative, infinite and NaN sizes all fail here, so a collider scaled flat on one axis is
// refused as a box.
bool Positive(float v) { return std::isfinite(v) && v > 0.0f; }

bool Refuse(const char* message) {
  Log::Warning(message);
  return false;
}

bool BuildMesh(const PhysicsShape& desc, BodyRecord& record) {
  const size_t vertexCount = desc.vertices.size();
  if (desc.indices.empty() || desc.indices.size() % 3 != 0) {
    return Refuse("PhysicsWorld: a triangle mesh needs three indices per triangle");
  }
  // Bullet follows these indices straight into the vertex array, so one that is too large would
  // read past its end.
  for (uint32_t i : desc.indices) {
    if (i >= vertexCount) return Refuse("PhysicsWorld: a triangle mesh index is out of range");
  }
  auto mesh = std::make_unique<MeshData>();
  mesh->vertices.reserve(vertexCount * 3);
  for (Vec3 v : desc.vertices) {
    mesh->vertices.insert(mesh->vertices.end(), {v.x, v.y, v.z});
  }
  mesh->indices.assign(desc.indices.begin(), desc.indices.end());
  // The array keeps raw pointers into both vectors, so they are filled first and must not grow
  // afterwards. Moving the owning pointer into the record leaves the buffers where they are.
  mesh->array = std::make_unique<btTriangleIndexVertexArray>(
      static_cast<int>(mesh->indices.size() / 3), mesh->indices.data(), static_cast<int>(3 * sizeof(int)),
      static_cast<int>(vertexCount), mesh->vertices.data(), static_cast<int>(3 * sizeof(btScalar)));
  // The shape is replaced before the mesh data, so a shape already in the record is gone before
  // the data it reads from.
  record.shape = std::make_unique<btBvhTriangleMeshShape>(mesh->array.get(), true);
  record.mesh = std::move(mesh);
  return true;
}

}  // namespace

bool BuildShape(const PhysicsShape& desc, bool isStatic, BodyRecord& record) {
  switch (desc.type) {
    case PhysicsShapeType::Sphere:
      if (!Positive(desc.radius)) return Refuse("PhysicsWorld: a sphere needs a positive radius");
      record.shape = std::make_unique<btSphereShape>(desc.radius);
      return true;
    case PhysicsShapeType::Capsule: {
      if (!Positive(desc.radius) || !std::isfinite(desc.height)) {
        return Refuse("PhysicsWorld: a capsule needs a positive radius and a height");
      }
      // Bullet's height is the distance between the cap centres; ours includes the caps.
      const float between = std::max(0.0f, desc.height - 2.0f * desc.radius);
      // Radius 0.05 and height 0.3 leave 0.2 between the centres; a height below twice the radius
      // is clamped to 0, which gives a sphere.
      record.shape = std::make_unique<btCapsuleShape>(desc.radius, between);
      return true;
    }
    case PhysicsShapeType::Box: {
      const Vec3 h = desc.halfExtents;
      if (!Positive(h.x) || !Positive(h.y) || !Positive(h.z)) {
        return Refuse("PhysicsWorld: a box needs positive half extents");
      }
      auto box = std::make_unique<btBoxShape>(ToBt(h));
      // The margin is carved out of the box; a thin box must not lose its shape to it.
      const float smallest = std::min({h.x, h.y, h.z});
      // Half extents (1, 1, 0.05) cap the margin at 0.01; a smaller margin stays as it is.
      // Bullet's setMargin on a box keeps the outer size.
      if (box->getMargin() > smallest * 0.2f) box->setMargin(smallest * 0.2f);
      record.shape = std::move(box);
      return true;
    }
    case PhysicsShapeType::TriangleMesh:
      // Bullet's BVH triangle mesh is meant for bodies that do not move.
      if (!isStatic) return Refuse("PhysicsWorld: a triangle mesh body must be static");
      return BuildMesh(desc, record);
  }
  return Refuse("PhysicsWorld: unknown shape type");
}

}  // namespace engine::detail
