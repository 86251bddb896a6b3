// One fixed step of a world of ragdoll groups: our PhysicsWorld against the same scene built
// directly on Bullet, so that the cost of our layer (handles, targets, contact events) shows.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/math/MathUtil.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

using engine::Quat;
using engine::Vec3;

// Two scene classes build the same ground, ragdolls and circling root capsules from the shared
// tables and helpers, one through PhysicsWorld and one on Bullet directly. StepScene times either
// class alone, and BM_PhysicsWorldOverRaw steps both in turn to get a ratio. A scene must be
// stepped with numbers counting up from 0, because the step number decides where the root capsules
// go. Any change to a shape, joint or layer in one class has to be mirrored in the other, or the
// comparison no longer measures equal work.
constexpr float kStep = 1.0f / 60.0f;
// Steps before the scene is built again, so that the measured steps stay those of falling,
// touching ragdolls and not of a world gone to sleep.
constexpr int kRunLength = 120;
// Metres between neighbouring group origins; the ground size is derived from it too.
constexpr float kGroupSpacing = 3.0f;

// `parent` is an index into kParts and must be lower than the part's own, because both scenes look
// up the parent's body while still creating bodies in table order.
struct Part {
  int parent;  // -1 for the root part
  Vec3 center;
  float radius;
  float height;  // total, caps included
  Vec3 anchor;   // joint with the parent, in group space
};

// A standing fighter of eleven upright capsules.
const Part kParts[] = {
    {-1, {0, 1.0f, 0}, 0.12f, 0.30f, {}},                       // pelvis
    {0, {0, 1.35f, 0}, 0.14f, 0.40f, {0, 1.15f, 0}},            // chest
    {1, {0, 1.72f, 0}, 0.10f, 0.24f, {0, 1.57f, 0}},            // head
    {1, {-0.25f, 1.35f, 0}, 0.05f, 0.30f, {-0.25f, 1.5f, 0}},   // upper arm left
    {3, {-0.25f, 1.05f, 0}, 0.045f, 0.30f, {-0.25f, 1.2f, 0}},  // forearm left
    {1, {0.25f, 1.35f, 0}, 0.05f, 0.30f, {0.25f, 1.5f, 0}},     // upper arm right
    {5, {0.25f, 1.05f, 0}, 0.045f, 0.30f, {0.25f, 1.2f, 0}},    // forearm right
    {0, {-0.1f, 0.65f, 0}, 0.07f, 0.40f, {-0.1f, 0.85f, 0}},    // thigh left
    {7, {-0.1f, 0.22f, 0}, 0.06f, 0.42f, {-0.1f, 0.44f, 0}},    // shin left
    {0, {0.1f, 0.65f, 0}, 0.07f, 0.40f, {0.1f, 0.85f, 0}},      // thigh right
    {9, {0.1f, 0.22f, 0}, 0.06f, 0.42f, {0.1f, 0.44f, 0}},      // shin right
};
// Angles in degrees: RawScene multiplies them by kDegToRad before giving them to Bullet, while
// OurScene passes them on as they are.
constexpr float kTwist = 30, kSwingY = 30, kSwingZ = 45;
constexpr float kStiffness = 5, kDamping = 0.2f;
constexpr float kRootRadius = 0.3f, kRootHeight = 1.8f;

Vec3 GroupOrigin(int g, int groups) {
  // Groups fill a square grid row by row. With 50 groups the side is 8, so group 9 lands in column
  // 1 of row 1, at (3, 0, 3).
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(groups))));
  return {static_cast<float>(g % side) * kGroupSpacing, 0, static_cast<float>(g / side) * kGroupSpacing};
}

// The enemy root capsule circles beside its ragdoll and brushes its arm.
Vec3 RootPosition(Vec3 origin, int step) {
  // A tenth of a radian per step makes a circle of about 63 steps, so a run of 120 goes round
  // nearly twice. At step 0 the capsule is at x = 0.9 and, with radius 0.3, reaches in to 0.6,
  // clear of the arm that ends at 0.3. Around step 31 its centre is at x = 0.3 and it overlaps the
  // arm.
  const float a = static_cast<float>(step) * 0.1f;
  return origin + Vec3{0.6f + 0.3f * std::cos(a), 0.9f, 0.3f * std::sin(a)};
}

float GroundHalfExtent(int groups) {
  // Used as the half size of a box centred at half / 2. Five groups give a side of 3 and a half
  // size of 9, so the ground spans -4.5 to 13.5 and leaves a margin around origins at 0, 3 and 6.
  return static_cast<float>(std::ceil(std::sqrt(static_cast<float>(groups)))) * kGroupSpacing;
}

class OurScene {
 public:
  explicit OurScene(int groups) : groups_(groups) {
    constexpr int kPartLayer = 0, kRootLayer = 1, kGroundLayer = 2;
    // Bullet never pairs kinematic with static bodies; the raw scene is held to the same work.
    world_.SetLayerCollision(kRootLayer, kGroundLayer, false);
    const float half = GroundHalfExtent(groups);
    engine::PhysicsBodyDesc ground;
    ground.type = engine::PhysicsBodyType::Static;
    ground.shape = engine::PhysicsShape::Box({half, 0.5f, half});
    // The box is 0.5 thick each way, so a centre at -0.5 puts its top at height 0, where the root
    // capsules stand.
    ground.position = {half / 2, -0.5f, half / 2};
    ground.layer = kGroundLayer;
    world_.CreateBody(ground);
    for (int g = 0; g < groups; ++g) {
      const Vec3 origin = GroupOrigin(g, groups);
      engine::PhysicsBodyId ids[std::size(kParts)];
      for (size_t i = 0; i < std::size(kParts); ++i) {
        const Part& p = kParts[i];
        engine::PhysicsBodyDesc d;
        d.shape = engine::PhysicsShape::Capsule(p.radius, p.height);
        d.position = origin + p.center;
        d.layer = kPartLayer;
        ids[i] = world_.CreateBody(d);
        // The root part has no joint; its body is still created above, since its children attach
        // to it.
        if (p.parent < 0) continue;
        engine::JointDesc j;
        j.bodyA = ids[p.parent];
        j.bodyB = ids[i];
        // The same joint point seen from each body's centre. For the left forearm it is at height
        // 1.2, which is 0.15 below the upper arm's centre at 1.35 and 0.15 above the forearm's at
        // 1.05, so the two capsules meet at their tips.
        j.anchorA = p.anchor - kParts[p.parent].center;
        j.anchorB = p.anchor - p.center;
        j.twistMin = -kTwist;
        j.twistMax = kTwist;
        j.swingY = kSwingY;
        j.swingZ = kSwingZ;
        j.driveStiffness = kStiffness;
        j.driveDamping = kDamping;
        world_.CreateJoint(j);
      }
      engine::PhysicsBodyDesc root;
      root.type = engine::PhysicsBodyType::Kinematic;
      root.shape = engine::PhysicsShape::Capsule(kRootRadius, kRootHeight);
      root.position = RootPosition(origin, 0);
      root.layer = kRootLayer;
      roots_.push_back(world_.CreateBody(root));
    }
  }

  void Step(int step) {
    for (int g = 0; g < groups_; ++g) {
      // The capsule was created at position 0, so step n moves it to position n + 1. The target
      // has to be set before the world steps, as that step carries the capsule there.
      world_.SetKinematicTarget(roots_[static_cast<size_t>(g)], RootPosition(GroupOrigin(g, groups_), step + 1),
                                Quat::Identity());
    }
    world_.Step(kStep);
  }

 private:
  int groups_;
  engine::PhysicsWorld world_;
  // Indexed by group number, as one root is added per group in order.
  std::vector<engine::PhysicsBodyId> roots_;
};

// The same scene with Bullet alone, set up as PhysicsWorld sets up its bodies and joints.
class RawScene {
 public:
  explicit RawScene(int groups) : groups_(groups) {
    world_.setGravity(btVector3(0, -9.81f, 0));
    const float half = GroundHalfExtent(groups);
    // Mass 0 makes the body static in Bullet.
    AddBody(std::make_unique<btBoxShape>(btVector3(half, 0.5f, half)), 0, btVector3(half / 2, -0.5f, half / 2));
    for (int g = 0; g < groups; ++g) {
      const Vec3 o = GroupOrigin(g, groups);
      btRigidBody* parts[std::size(kParts)];
      for (size_t i = 0; i < std::size(kParts); ++i) {
        const Part& p = kParts[i];
        const Vec3 c = o + p.center;
        // Bullet measures a capsule's height between the centres of its caps, so both radii come
        // off the total: the chest, 0.40 tall with radius 0.14, gets 0.12.
        parts[i] = &AddBody(std::make_unique<btCapsuleShape>(p.radius, p.height - 2 * p.radius), 1.0f,
                            btVector3(c.x, c.y, c.z));
        if (p.parent < 0) continue;
        const Vec3 a = p.anchor - kParts[p.parent].center;
        const Vec3 b = p.anchor - p.center;
        auto joint = std::make_unique<btGeneric6DofSpring2Constraint>(
            *parts[p.parent], *parts[i], btTransform(btQuaternion::getIdentity(), btVector3(a.x, a.y, a.z)),
            btTransform(btQuaternion::getIdentity(), btVector3(b.x, b.y, b.z)), RO_XYZ);
        const float k = engine::math::kDegToRad;
        // Equal lower and upper limits lock the three linear axes, leaving the joint free to turn
        // only.
        joint->setLinearLowerLimit(btVector3(0, 0, 0));
        joint->setLinearUpperLimit(btVector3(0, 0, 0));
        joint->setAngularLowerLimit(btVector3(-kTwist * k, -kSwingY * k, -kSwingZ * k));
        joint->setAngularUpperLimit(btVector3(kTwist * k, kSwingY * k, kSwingZ * k));
        for (int axis = 0; axis < 6; ++axis) joint->setParam(BT_CONSTRAINT_STOP_ERP, 0.8f, axis);
        // Axes 3 to 5 are the angular ones. Their springs rest at 0, which is the pose the parts
        // were built in, since both joint frames start unrotated.
        for (int axis = 3; axis < 6; ++axis) {
          joint->enableSpring(axis, true);
          joint->setStiffness(axis, kStiffness);
          joint->setDamping(axis, kDamping);
          joint->setEquilibriumPoint(axis, 0);
        }
        // The flag turns off collision between the two joined bodies; their capsules touch or
        // overlap at the joint and would push each other apart.
        world_.addConstraint(joint.get(), true);
        joints_.push_back(std::move(joint));
      }
      const Vec3 r = RootPosition(o, 0);
      btRigidBody& root = AddBody(std::make_unique<btCapsuleShape>(kRootRadius, kRootHeight - 2 * kRootRadius), 0,
                                  btVector3(r.x, r.y, r.z), true);
      roots_.push_back(&root);
    }
  }

  // The world keeps bare pointers to joints and bodies, and it is declared before the vectors
  // owning them, so it is destroyed after them. Everything is taken out here while it is still
  // alive; joints go first because removing one also updates the two bodies it links.
  ~RawScene() {
    for (auto& j : joints_) world_.removeConstraint(j.get());
    for (auto& b : bodies_) world_.removeRigidBody(b.get());
  }

  void Step(int step) {
    for (int g = 0; g < groups_; ++g) {
      const Vec3 r = RootPosition(GroupOrigin(g, groups_), step + 1);
      // Bullet works out a kinematic body's velocity from how far its transform moved since the
      // last step, so setting the transform is enough for contacts to feel the motion.
      roots_[static_cast<size_t>(g)]->setWorldTransform(
          btTransform(btQuaternion::getIdentity(), btVector3(r.x, r.y, r.z)));
    }
    // With zero substeps Bullet takes exactly one step of the given length and does not accumulate
    // time, so every call does the same amount of stepping.
    world_.stepSimulation(kStep, 0, kStep);
  }

 private:
  btRigidBody& AddBody(std::unique_ptr<btCollisionShape> shape, float mass, const btVector3& at,
                       bool kinematic = false) {
    btVector3 inertia(0, 0, 0);
    // Bodies of mass 0 keep zero inertia, as Bullet does not turn them by forces.
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
    info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), at);
    info.m_angularDamping = 0.05f;
    auto body = std::make_unique<btRigidBody>(info);
    // A body of mass 0 starts out flagged static. The flag must be swapped before addRigidBody,
    // which puts static bodies to sleep and leaves them out of the list whose kinematic motion is
    // tracked.
    if (kinematic) {
      body->setCollisionFlags((body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                              btCollisionObject::CF_KINEMATIC_OBJECT);
    }
    world_.addRigidBody(body.get());
    // Keeps the capsule from falling asleep; Bullet skips the velocity update of a sleeping
    // kinematic body.
    if (kinematic) body->forceActivationState(DISABLE_DEACTIVATION);
    shapes_.push_back(std::move(shape));
    bodies_.push_back(std::move(body));
    // The reference stays valid while `bodies_` grows, because the vector moves the owning
    // pointers and not the bodies.
    return *bodies_.back();
  }

  int groups_;
  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_{&configuration_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &configuration_};
  // Declaration order matters from here on: members are destroyed in reverse, so joints go before
  // the bodies they link, and bodies before the shapes they point to.
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::unique_ptr<btRigidBody>> bodies_;
  std::vector<std::unique_ptr<btGeneric6DofSpring2Constraint>> joints_;
  std::vector<btRigidBody*> roots_;
};

// Scene needs a constructor taking the group count and a Step taking the step number.
template <class Scene>
void StepScene(benchmark::State& state) {
  const int groups = static_cast<int>(state.range(0));
  std::unique_ptr<Scene> scene;
  // Starting at the limit makes the first iteration build the scene through the same branch as
  // later rebuilds.
  int step = kRunLength;
  for (auto _ : state) {
    if (step == kRunLength) {
      // Keeps building the new scene and destroying the old one out of the measured time.
      state.PauseTiming();
      scene = std::make_unique<Scene>(groups);
      step = 0;
      state.ResumeTiming();
    }
    scene->Step(step++);
  }
  // Eleven parts and one root per group, plus the ground: 5 groups make 61 bodies and 200 make
  // 2401.
  state.counters["bodies"] = groups * (static_cast<int>(std::size(kParts)) + 1) + 1;
}

void BM_PhysicsWorldStep(benchmark::State& state) { StepScene<OurScene>(state); }
void BM_RawBulletStep(benchmark::State& state) { StepScene<RawScene>(state); }

// Both scenes stepped side by side through the same sequence; the ratio is our step's time over
// Bullet's alone.
void BM_PhysicsWorldOverRaw(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const int groups = static_cast<int>(state.range(0));
  std::unique_ptr<OurScene> ours;
  std::unique_ptr<RawScene> raw;
  int step = kRunLength;
  double oursSeconds = 0, rawSeconds = 0;
  for (auto _ : state) {
    if (step == kRunLength) {
      // The clock needs no pausing here: only the intervals read around each Step are counted.
      ours = std::make_unique<OurScene>(groups);
      raw = std::make_unique<RawScene>(groups);
      step = 0;
    }
    const auto t0 = Clock::now();
    ours->Step(step);
    const auto t1 = Clock::now();
    raw->Step(step);
    const auto t2 = Clock::now();
    ++step;
    const double o = std::chrono::duration<double>(t1 - t0).count();
    oursSeconds += o;
    rawSeconds += std::chrono::duration<double>(t2 - t1).count();
    // Under UseManualTime the benchmark's own time is our step alone; Bullet's shows up only in
    // the counters.
    state.SetIterationTime(o);
  }
  // kAvgIterations divides the summed microseconds by the iteration count, giving Bullet's mean
  // time per step.
  state.counters["raw_us"] = benchmark::Counter(rawSeconds * 1e6, benchmark::Counter::kAvgIterations);
  state.counters["ratio"] = rawSeconds > 0 ? oursSeconds / rawSeconds : 0;
}

BENCHMARK(BM_PhysicsWorldStep)->Arg(5)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawBulletStep)->Arg(5)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsWorldOverRaw)->Arg(5)->Arg(50)->Arg(200)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
