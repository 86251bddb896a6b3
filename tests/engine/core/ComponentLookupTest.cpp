#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/components/BoxCollider.h"
#include "engine/physics/components/CapsuleCollider.h"
#include "engine/physics/components/SphereCollider.h"

namespace engine {
namespace {

struct Plain : ComponentOf<Plain> {};
struct Shape : ComponentOf<Shape> {};
// Derived from a concrete component without a ComponentOf of its own: still a Shape.
struct RoundShape : Shape {};

TEST(ComponentLookup, ExactTypesTheColliderFamilyAndTypesOutsideTheScheme) {
  Engine engine;
  SceneObject& o = engine.CreateObject("o");
  Plain& plain = o.AddComponent<Plain>();
  RoundShape& round = o.AddComponent<RoundShape>();
  BoxCollider& box = o.AddComponent<BoxCollider>();
  SphereCollider& sphere = o.AddComponent<SphereCollider>();

  EXPECT_EQ(o.GetComponent<Plain>(), &plain);
  EXPECT_EQ(o.GetComponent<Shape>(), &round);
  EXPECT_EQ(o.GetComponent<RoundShape>(), &round);
  EXPECT_EQ(o.GetComponent<Collider>(), &box);
  EXPECT_EQ(o.GetComponent<SphereCollider>(), &sphere);
  EXPECT_EQ(o.GetComponent<CapsuleCollider>(), nullptr);
  EXPECT_EQ(o.GetComponent<Component>(), &plain);
  std::vector<Collider*> colliders;
  o.GetComponents(colliders);
  EXPECT_EQ(colliders, (std::vector<Collider*>{&box, &sphere}));

  // Copies made for clones keep their type; one marked for destruction is no longer found.
  SceneObject& copy = engine.Clone(o);
  EXPECT_NE(copy.GetComponent<SphereCollider>(), nullptr);
  EXPECT_NE(copy.GetComponent<Collider>(), nullptr);
  EXPECT_NE(copy.GetComponent<Plain>(), nullptr);
  engine.Destroy(box);
  EXPECT_EQ(o.GetComponent<Collider>(), &sphere);
}

}  // namespace
}  // namespace engine
