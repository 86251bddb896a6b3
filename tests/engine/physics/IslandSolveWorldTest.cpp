#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/physics/detail/IslandSolveWorld.h"

namespace engine::detail {
namespace {

// One Bullet world, stock or ours, filled with the same scene: chains of jointed capsules falling
// onto a floor and onto each other (their contacts merge islands), some chains hung from a
// kinematic body (the joint's island is then its second body's), and loose bodies without joints.
template <class World>
struct Scene {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  World world{&dispatcher, &broadphase, &solver, &configuration};
  btBoxShape floorShape{btVector3(20, 0.5f, 20)};
  btCapsuleShape partShape{0.12f, 0.3f};
  std::vector<std::unique_ptr<btDefaultMotionState>> motions;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<std::unique_ptr<btTypedConstraint>> joints;

  Scene(int chains, int batchSize) {
    world.getSolverInfo().m_minimumSolverBatchSize = batchSize;
    Add(0.0f, {0, -0.5f, 0}, &floorShape);
    for (int c = 0; c < chains; ++c) {
      // Neighbouring chains stand close enough to fall against each other.
      const btVector3 base(static_cast<float>(c % 6) * 0.3f, 1.0f + static_cast<float>(c % 3), static_cast<float>(c / 6) * 0.3f);
      btRigidBody* previous = nullptr;
      if (c % 4 == 0) {
        previous = Add(0.0f, base + btVector3(0, 2.6f, 0), &partShape);
        previous->setCollisionFlags(previous->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        previous->setActivationState(DISABLE_DEACTIVATION);
      }
      for (int p = 0; p < 5; ++p) {
        btRigidBody* part = Add(1.0f, base + btVector3(0.05f * static_cast<float>(p), 2.2f - 0.5f * static_cast<float>(p), 0));
        if (previous) Join(*previous, *part);
        previous = part;
      }
    }
    for (int i = 0; i < chains; ++i)
      Add(1.0f, {static_cast<float>(i % 5) * 0.35f, 6.0f + static_cast<float>(i / 5) * 0.8f, 0.9f});
  }

  ~Scene() {
    for (auto& j : joints) world.removeConstraint(j.get());
    for (auto& b : bodies) world.removeRigidBody(b.get());
  }

  btRigidBody* Add(float mass, btVector3 at, btCollisionShape* shape = nullptr) {
    if (!shape) shape = &partShape;
    btVector3 inertia(0, 0, 0);
    if (mass > 0.0f) shape->calculateLocalInertia(mass, inertia);
    motions.push_back(std::make_unique<btDefaultMotionState>(btTransform(btQuaternion::getIdentity(), at)));
    bodies.push_back(std::make_unique<btRigidBody>(mass, motions.back().get(), shape, inertia));
    world.addRigidBody(bodies.back().get());
    return bodies.back().get();
  }

  void Join(btRigidBody& a, btRigidBody& b) {
    const btVector3 pivot = (a.getWorldTransform().getOrigin() + b.getWorldTransform().getOrigin()) * 0.5f;
    btTransform inA(btQuaternion::getIdentity(), a.getWorldTransform().inverse() * pivot);
    btTransform inB(btQuaternion::getIdentity(), b.getWorldTransform().inverse() * pivot);
    auto joint = std::make_unique<btConeTwistConstraint>(a, b, inA, inB);
    joint->setLimit(0.5f, 0.5f, 0.3f);
    world.addConstraint(joint.get(), true);
    joints.push_back(std::move(joint));
  }

  void Step(int step) {
    // The hanging chains' tops sway, so their islands keep moving.
    for (auto& b : bodies)
      if (b->isKinematicObject()) {
        btTransform t = b->getWorldTransform();
        t.getOrigin() += btVector3(0.01f * static_cast<float>(step % 20 < 10 ? 1 : -1), 0, 0);
        b->getMotionState()->setWorldTransform(t);
      }
    world.stepSimulation(1.0f / 60.0f, 0, 1.0f / 60.0f);
  }
};

bool SameBits(const btTransform& a, const btTransform& b) { return std::memcmp(&a, &b, sizeof(btTransform)) == 0; }

// Batch size 1 solves each island alone; Bullet's default (128) gathers small islands into batches.
class IslandSolve : public ::testing::TestWithParam<int> {};

TEST_P(IslandSolve, StepsEveryBodyExactlyAsBulletsOwnWorldDoes) {
  constexpr int kChains = 40;  // 200 joints: several batches and many islands
  Scene<btDiscreteDynamicsWorld> stock(kChains, GetParam());
  Scene<IslandSolveWorld> ours(kChains, GetParam());
  ASSERT_EQ(stock.bodies.size(), ours.bodies.size());
  for (int step = 0; step < 180; ++step) {
    stock.Step(step);
    ours.Step(step);
    for (size_t i = 0; i < stock.bodies.size(); ++i)
      ASSERT_TRUE(SameBits(stock.bodies[i]->getWorldTransform(), ours.bodies[i]->getWorldTransform()))
          << "body " << i << " differs after step " << step;
  }
  // The scene did something worth comparing: the loose bodies fell, and bodies touched each other.
  EXPECT_LT(ours.bodies.back()->getWorldTransform().getOrigin().y(), 5.0f);
  int touching = 0;
  for (int i = 0; i < ours.dispatcher.getNumManifolds(); ++i) {
    const btPersistentManifold* m = ours.dispatcher.getManifoldByIndexInternal(i);
    if (m->getNumContacts() > 0 && !m->getBody0()->isStaticObject() && !m->getBody1()->isStaticObject()) ++touching;
  }
  EXPECT_GT(touching, 0);
}

INSTANTIATE_TEST_SUITE_P(BatchSizes, IslandSolve, ::testing::Values(1, 128));

}  // namespace
}  // namespace engine::detail
