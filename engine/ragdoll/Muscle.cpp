#include "engine/ragdoll/Muscle.h"

#include "engine/physics/components/Collider.h"
#include "engine/physics/components/PhysicsBody.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace {

const RegisterRecord<Muscle> kMuscleType{"Muscle", [](auto& t) {
  t.Field("name", &Muscle::name);
  t.Field("pinWeight", &Muscle::pinWeight);
  t.Field("muscleWeight", &Muscle::muscleWeight);
  t.Field("muscleDamper", &Muscle::muscleDamper);
  t.Field("physicsBody", &Muscle::physicsBody);
  t.Field("collider", &Muscle::collider);
  t.Field("target", &Muscle::target);
  t.Field("parent", &Muscle::parent);
  t.Field("twistAxis", &Muscle::twistAxis);
  t.Field("twistMin", &Muscle::twistMin);
  t.Field("twistMax", &Muscle::twistMax);
  t.Field("swingY", &Muscle::swingY);
  t.Field("swingZ", &Muscle::swingZ);
}};

}  // namespace
}  // namespace engine
