/*
 * Registers the box component during static initialisation, giving the type registry its name and,
 * for each of three fields, a name, a member pointer and a description.
 */
#include "engine/navigation/NavMeshSource.h"

#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace {
const RegisterComponent<NavMeshSource> kNavMeshSourceType{"NavMeshSource", [](auto& t) {
  t.Field("center", &NavMeshSource::center, "Centre of the box in the node's local space");
  t.Field("size", &NavMeshSource::size, "Full extents of the box in the node's local space");
  t.Field("walkable", &NavMeshSource::walkable, "Its top can be walked on (off: an obstacle)");
}};
}  // namespace
}  // namespace engine
