#pragma once
// A mesh drawn at this node with the node's world transform, in one colour. The mesh itself comes
// from code (ProceduralMesh, a mesh collider's source), never from a scene file; colour and
// visibility are editor fields.

#include <memory>

#include "engine/math/Color.h"
#include "engine/mesh/MeshSlot.h"
#include "engine/object/Component.h"

namespace engine {

class StaticMesh : public ComponentOf<StaticMesh> {
 public:
  // Editor fields.
  Color color = Color::White();
  bool visible = true;

  const std::shared_ptr<Mesh>& SharedMesh() const { return mesh_.Shared(); }
  void SetSharedMesh(std::shared_ptr<Mesh> mesh) { mesh_.SetShared(std::move(mesh)); }
  // A private copy this component may write; null when there is no mesh.
  Mesh* InstanceMesh() { return mesh_.Instance(); }
  Mesh* GetMesh() const { return mesh_.Get(); }

 private:
  MeshSlot mesh_;
};

}  // namespace engine
