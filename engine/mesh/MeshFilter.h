#pragma once
// Holds the mesh of a static (unskinned) drawable; the MeshRenderer beside it draws it with the
// node's transform.

#include <memory>

#include "engine/mesh/MeshSlot.h"
#include "engine/object/Component.h"

namespace engine {

class MeshFilter : public ComponentOf<MeshFilter> {
 public:
  const std::shared_ptr<Mesh>& SharedMesh() const { return mesh_.Shared(); }
  void SetSharedMesh(std::shared_ptr<Mesh> mesh) { mesh_.SetShared(std::move(mesh)); }
  // A private copy this filter may write; null when there is no mesh.
  Mesh* InstanceMesh() { return mesh_.Instance(); }
  Mesh* GetMesh() const { return mesh_.Get(); }

 private:
  MeshSlot mesh_;
};

}  // namespace engine
