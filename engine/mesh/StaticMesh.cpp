/*
 * Registers StaticMesh by name with colour and visibility as its fields; the mesh is not one.
 */
#include "engine/mesh/StaticMesh.h"

#include "engine/reflect/TypeRegistry.h"

namespace engine {

const RegisterComponent<StaticMesh> kStaticMeshType{"StaticMesh", [](auto& t) {
  t.Field("color", &StaticMesh::color, "Colour the mesh is drawn in");
  t.Field("visible", &StaticMesh::visible, "Draw the mesh");
}};

}  // namespace engine
