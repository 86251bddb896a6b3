/*
 * Registers the scene's physics settings for the editor and hands them to the Physics service when
 * the component is enabled.
 */
#include "engine/physics/components/PhysicsSettings.h"

#include "engine/core/Engine.h"
#include "engine/physics/components/Physics.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace {

const RegisterRecord<LayerPair> kLayerPairType{"LayerPair", [](auto& t) {
  t.Field("a", &LayerPair::a, "A layer's name");
  t.Field("b", &LayerPair::b, "The other layer's name");
}};

const RegisterComponent<PhysicsSettings> kPhysicsSettingsType{"PhysicsSettings", [](auto& t) {
  t.Field("gravity", &PhysicsSettings::gravity, "Gravity of the scene, units per second squared");
  t.Field("ignoredLayerPairs", &PhysicsSettings::ignoredLayerPairs,
      "Layer pairs that never collide; every other pair does");
}};

}  // namespace

// Passes the whole component, so calling it again after a change to the fields sends the new
// values; without a service it does nothing.
void PhysicsSettings::Apply() {
  if (Physics* physics = Physics::Of(GetEngine())) physics->Apply(*this);
}

void PhysicsSettings::OnEnable() { Apply(); }

}  // namespace engine
