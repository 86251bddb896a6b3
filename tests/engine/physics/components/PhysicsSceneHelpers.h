#pragma once
// Small scenes built in code for the physics component tests.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/components/BoxCollider.h"
#include "engine/physics/components/Collider.h"
#include "engine/physics/components/Contact.h"
#include "engine/physics/components/Physics.h"
#include "engine/physics/components/PhysicsBody.h"
#include "engine/physics/components/SphereCollider.h"

namespace engine::physcomp_test {

inline constexpr float kStep = 1.0f / 60.0f;

// An engine with physics, one fixed step per frame.
struct PhysicsScene {
  Engine engine;
  Physics& physics = Physics::Install(engine);

  PhysicsScene() { engine.GetTime().SetFixedDelta(kStep); }

  // Placed before any collider is added, so that a static body is made where it stays.
  SceneObject& Object(const std::string& name, Vec3 position, SceneNode* parent = nullptr) {
    SceneObject& o = engine.CreateObject(name, parent);
    o.Node().SetPosition(position);
    return o;
  }
  BoxCollider& Box(SceneObject& o, Vec3 size) {
    auto& b = o.AddComponent<BoxCollider>();
    b.size = size;
    b.Rebuild();
    return b;
  }
  SphereCollider& Sphere(SceneObject& o, float radius, bool trigger = false) {
    auto& s = o.AddComponent<SphereCollider>();
    s.radius = radius;
    s.isTrigger = trigger;
    s.Rebuild();
    return s;
  }
  PhysicsBody& Body(SceneObject& o, bool kinematic = false, bool gravity = true, float mass = 1.0f) {
    auto& r = o.AddComponent<PhysicsBody>();
    r.isKinematic = kinematic;
    r.useGravity = gravity;
    r.mass = mass;
    // Colliders added before it take it up when it is enabled; refresh its values as well.
    for (const auto& c : o.Components()) {
      if (auto* col = dynamic_cast<Collider*>(c.get())) col->Rebuild();
    }
    return r;
  }
};

// Remembers the contact hooks it is given.
class ContactRecorder final : public ComponentOf<ContactRecorder> {
 public:
  struct Entry {
    bool trigger = false;
    Collider* other = nullptr;
    SceneObject* otherObject = nullptr;
    int contactCount = 0;
    ContactPoint first;
  };
  std::vector<Entry> entries;
  std::function<void(ContactRecorder&)> onContact;

  int CountWith(const SceneObject& other, bool trigger) const {
    int n = 0;
    for (const Entry& e : entries) n += e.otherObject == &other && e.trigger == trigger;
    return n;
  }
  const Entry* FirstWith(const SceneObject& other) const {
    for (const Entry& e : entries) {
      if (e.otherObject == &other) return &e;
    }
    return nullptr;
  }

  void OnCollisionEnter(const Contact& c) override {
    Entry e;
    e.other = c.collider;
    e.otherObject = c.otherObject;
    e.contactCount = c.contactCount;
    if (c.contactCount > 0) e.first = c.GetContact(0);
    entries.push_back(e);
    if (onContact) onContact(*this);
  }
  void OnTriggerEnter(Collider& other) override {
    Entry e;
    e.trigger = true;
    e.other = &other;
    e.otherObject = &other.Object();
    entries.push_back(e);
    if (onContact) onContact(*this);
  }
};

inline void ExpectNear(Vec3 actual, Vec3 expected, float eps) {
  EXPECT_NEAR(actual.x, expected.x, eps);
  EXPECT_NEAR(actual.y, expected.y, eps);
  EXPECT_NEAR(actual.z, expected.z, eps);
}

}  // namespace engine::physcomp_test
