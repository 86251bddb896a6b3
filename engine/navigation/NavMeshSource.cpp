/*
 * Registers NavMeshSource and its three fields by name during static initialisation, so no
 * explicit call is needed here.
 */
#include "engine/navigation/NavMeshSource.h"

#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace {
const RegisterComponent<NavMeshSource> kNavMeshSourceType{"NavMeshSource", [](auto& t) {
  t.Field("center", &NavMeshSource::center);
  t.Field("size", &NavMeshSource::size);
  t.Field("walkable", &NavMeshSource::walkable);
}};
}  // namespace
}  // namespace engine
