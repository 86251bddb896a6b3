#include "engine/mesh/MeshFilter.h"

#include "engine/reflect/TypeRegistry.h"

namespace engine {

// The mesh itself comes from code (ProceduralMesh, HumanoidBody), never from a scene file.
const RegisterComponent<MeshFilter> kMeshFilterType{"MeshFilter", [](auto&) {}};

}  // namespace engine
