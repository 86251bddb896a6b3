/*
 * Binds the fields of Muscle to their names and help texts in the type registry while static
 * objects are initialised, before any rig needs them.
 */
#include "engine/ragdoll/Muscle.h"

#include "engine/physics/components/Collider.h"
#include "engine/physics/components/PhysicsBody.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace {

const RegisterRecord<Muscle> kMuscleType{"Muscle", [](auto& t) {
  t.Field("name", &Muscle::name, "Name of the part's node; the rig finds muscles by it");
  t.Field("pinWeight", &Muscle::pinWeight, "How hard the part is pulled to its target's world pose, 0..1");
  t.Field("muscleWeight", &Muscle::muscleWeight, "Share of the rig's muscle spring on this part's joint, 0..1");
  t.Field("muscleDamper", &Muscle::muscleDamper, "Share of the rig's muscle damping on this part's joint, 0..1");
  t.Field("physicsBody", &Muscle::physicsBody, "The physical part's body (this or collider is enough)");
  t.Field("collider", &Muscle::collider, "The physical part's collider (this or physicsBody is enough)");
  t.Field("target", &Muscle::target, "The animated target node the part follows");
  // An index outside the list, or the muscle's own, leaves the part without a joint, just as -1
  // does.
  t.Field("parent", &Muscle::parent, "Index of the muscle this one hangs from; -1 for the root part");
  // Need not be of unit length: the rig normalises it when it makes the joint, and takes straight
  // up for a zero axis.
  t.Field("twistAxis", &Muscle::twistAxis,
      "Axis along the bone, in this part's frame, that the twist limits turn about");
  // The limits are read when the joint is made, so a later edit takes effect at the rig's next
  // build.
  t.Field("twistMin", &Muscle::twistMin, "Lowest twist about the twist axis, degrees");
  t.Field("twistMax", &Muscle::twistMax, "Highest twist about the twist axis, degrees");
  t.Field("swingY", &Muscle::swingY, "Swing limit about the first axis across the bone, degrees");
  t.Field("swingZ", &Muscle::swingZ, "Swing limit about the second axis across the bone, degrees");
}};

}  // namespace
}  // namespace engine
