#include "engine/physics/components/MeshCollider.h"

#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace {

const RegisterComponent<MeshCollider> kMeshColliderType{"MeshCollider", [](auto& t) {
  RegisterColliderFields<MeshCollider>(t);
  t.Field("vertices", &MeshCollider::vertices);
  t.Field("triangles", &MeshCollider::triangles);
}};

}  // namespace

bool MeshCollider::MakeShape(Vec3 scale, PhysicsShape& shape) const {
  // Not filled in yet (made in code, its arrays set after it was added): no body until Rebuild.
  if (triangles.empty()) return false;
  std::vector<Vec3> scaled;
  scaled.reserve(vertices.size());
  for (Vec3 v : vertices) scaled.push_back(Vec3::Scale(v, scale));
  std::vector<uint32_t> indices;
  indices.reserve(triangles.size());
  for (int i : triangles) {
    if (i < 0) {
      Log::Warning("MeshCollider on " + Object().Name() + ": a triangle index is negative");
      return false;
    }
    indices.push_back(static_cast<uint32_t>(i));
  }
  shape = PhysicsShape::TriangleMesh(std::move(scaled), std::move(indices));
  return true;
}

}  // namespace engine
