#pragma once
// A renderer's mesh: shared with others until the owner asks for an instance it may write, which
// is then a private copy. A copied slot (a cloned object) shares the mesh again and makes its own
// instance on demand, so clones never write each other's vertices.

#include <memory>

#include "engine/mesh/Mesh.h"

namespace engine {

class MeshSlot {
 public:
  MeshSlot() = default;
  MeshSlot(const MeshSlot& o) : mesh_(o.mesh_) {}
  MeshSlot& operator=(const MeshSlot& o) {
    mesh_ = o.mesh_;
    owned_ = false;
    return *this;
  }

  const std::shared_ptr<Mesh>& Shared() const { return mesh_; }
  void SetShared(std::shared_ptr<Mesh> mesh) {
    mesh_ = std::move(mesh);
    owned_ = false;
  }
  // The mesh this slot owns alone (copied from the shared one on first use; empty when none).
  Mesh* Instance() {
    if (!mesh_) return nullptr;
    if (!owned_) {
      mesh_ = mesh_->Clone();
      owned_ = true;
    }
    return mesh_.get();
  }
  Mesh* Get() const { return mesh_.get(); }

 private:
  std::shared_ptr<Mesh> mesh_;
  bool owned_ = false;
};

}  // namespace engine
