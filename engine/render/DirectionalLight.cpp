/*
 * Registers the light's editable fields, reads its direction from the node, and searches the scene
 * for its main light. Nothing is cached, so a light switched off or turned is seen by the next
 * call.
 */
#include "engine/render/DirectionalLight.h"

#include "engine/core/Engine.h"
#include "engine/object/SceneNode.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

const RegisterComponent<DirectionalLight> kDirectionalLightType{"DirectionalLight", [](auto& t) {
  t.Field("color", &DirectionalLight::color, "Colour of the light");
  t.Field("intensity", &DirectionalLight::intensity, "Brightness factor on the colour (1: as given)");
}};

Vec3 DirectionalLight::Direction() const { return Node().Forward(); }

DirectionalLight* DirectionalLight::Main(const Engine& engine) {
  for (const auto& object : engine.Objects()) {
    if (!object->ActiveInHierarchy() || object->IsDestroyPending()) continue;
    // An object without this component, or whose light is disabled, does not end the search.
    if (DirectionalLight* light = object->GetComponent<DirectionalLight>(); light && light->IsActiveAndEnabled()) return light;
  }
  return nullptr;
}

}  // namespace engine
