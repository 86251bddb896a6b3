#include "engine/mesh/StaticMesh.h"

#include "engine/reflect/TypeRegistry.h"

namespace engine {

const RegisterComponent<StaticMesh> kStaticMeshType{"StaticMesh", [](auto& t) {
  t.Field("color", &StaticMesh::color);
  t.Field("visible", &StaticMesh::visible);
}};

}  // namespace engine
