/*
 * Looks up the mesh source on the same object at each call, keeping no pointer, and registers the
 * colour and visibility fields.
 */
#include "engine/mesh/MeshRenderer.h"

#include "engine/mesh/MeshFilter.h"
#include "engine/object/SceneObject.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

MeshFilter* MeshRenderer::Filter() const { return Object().GetComponent<MeshFilter>(); }

const RegisterComponent<MeshRenderer> kMeshRendererType{"MeshRenderer", [](auto& t) {
  t.Field("color", &MeshRenderer::color);
  t.Field("visible", &MeshRenderer::visible);
}};

}  // namespace engine
