/*
 * Registers the mesh collider's fields and gathers its triangles into a shape. CreateBody calls
 * MakeShape, and a false result leaves the collider without a body.
 */
#include "engine/physics/components/MeshCollider.h"

#include <span>

#include "engine/log/Log.h"
#include "engine/mesh/Mesh.h"
#include "engine/mesh/StaticMesh.h"
#include "engine/object/SceneObject.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace {

const RegisterComponent<MeshCollider> kMeshColliderType{"MeshCollider", [](auto& t) {
  RegisterColliderFields<MeshCollider>(t);
  t.Field("vertices", &MeshCollider::vertices,
      "The mesh's points in the node's frame (used when no mesh is set in code)");
  t.Field("triangles", &MeshCollider::triangles, "Three vertex indices per triangle, into vertices");
}};

}  // namespace

void MeshCollider::SetSharedMesh(std::shared_ptr<const Mesh> mesh) {
  mesh_ = std::move(mesh);
  Rebuild();
}

bool MeshCollider::MakeShape(Vec3 scale, PhysicsShape& shape) const {
  std::span<const Vec3> points = vertices;
  std::span<const int> indices = triangles;
  const Mesh* mesh = mesh_.get();
  // The fallback to the drawn mesh depends on the collider's own triangles alone: with vertices
  // filled but no triangles, the StaticMesh is still used.
  if (!mesh && indices.empty()) {
    if (const auto* drawn = Object().GetComponent<StaticMesh>()) mesh = drawn->GetMesh();
  }
  if (mesh) {
    points = mesh->Vertices();
    indices = mesh->Triangles();
  }
  // Nothing to collide with yet (arrays filled after the collider was added): no body until Rebuild.
  if (indices.empty()) return false;
  std::vector<Vec3> scaled;
  scaled.reserve(points.size());
  // Unlike the box's extents, the scale keeps its sign here, so a node mirrored in x mirrors the
  // points: x = 2 at scale -1 becomes -2.
  for (Vec3 v : points) scaled.push_back(Vec3::Scale(v, scale));
  std::vector<uint32_t> unsignedIndices;
  unsignedIndices.reserve(indices.size());
  for (int i : indices) {
    // Tested before the cast, which would turn -1 into 4294967295.
    if (i < 0) {
      Log::Warning("MeshCollider on " + Object().Name() + ": a triangle index is negative");
      return false;
    }
    unsignedIndices.push_back(static_cast<uint32_t>(i));
  }
  shape = PhysicsShape::TriangleMesh(std::move(scaled), std::move(unsignedIndices));
  return true;
}

}  // namespace engine
