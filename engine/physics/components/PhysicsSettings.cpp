/*
 * Exposes gravity and the ignored layer pairs as reflected fields and passes them to the engine's
 * Physics service on each enable.
 */
#include "engine/physics/components/PhysicsSettings.h"

#include "engine/core/Engine.h"
#include "engine/physics/components/Physics.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace {

const RegisterRecord<LayerPair> kLayerPairType{"LayerPair", [](auto& t) {
  t.Field("a", &LayerPair::a);
  t.Field("b", &LayerPair::b);
}};

const RegisterComponent<PhysicsSettings> kPhysicsSettingsType{"PhysicsSettings", [](auto& t) {
  t.Field("gravity", &PhysicsSettings::gravity);
  t.Field("ignoredLayerPairs", &PhysicsSettings::ignoredLayerPairs);
}};

}  // namespace

void PhysicsSettings::Apply() {
  // Without a service this does nothing, and one installed later gets the values only from another
  // Apply.
  if (Physics* physics = Physics::Of(GetEngine())) physics->Apply(*this);
}

void PhysicsSettings::OnEnable() { Apply(); }

}  // namespace engine
