// One frame of a level's enemies at 5, 50 and 200: each a NavAgent pacing between two spots and a
// HumanoidRagdoll of twelve pinned parts, on a floor with a nav mesh. Beside it, in the same run,
// the raw parts of that frame: one PhysicsWorld step of the same bodies and joints with the pins
// set by hand, and one NavCrowd update of as many agents. EnemyFrameAgainstRaw times the three
// side by side and reports the ratio, the cost of the component layer (nodes, rigs, agents' nodes,
// contact delivery, the engine's hooks) on top of the libraries' own work.
//
// The navigation system's crowd holds 128 agents; past that, agents stand (the "walking" counter).
// EnemyFrame also counts the operator new calls of each steady-state frame (Bullet and Detour
// allocate through their own allocators, so these are ours).
#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavCrowd.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/components/BoxCollider.h"
#include "engine/physics/components/CapsuleCollider.h"
#include "engine/physics/components/Physics.h"
#include "engine/physics/components/PhysicsBody.h"
#include "engine/ragdoll/HumanoidRagdoll.h"
#include "engine/ragdoll/RagdollRig.h"



namespace {

using namespace engine;

constexpr float kStep = 1.0f / 60.0f;
constexpr float kPace = 6.0f;  // metres between an enemy's two spots
constexpr float kSpeed = 2.0f;

struct Lane {
  Vec3 from;
  Vec3 to;
};

// Five columns of lanes along x, rows 1.2 m apart.
std::vector<Lane> Lanes(int count) {
  std::vector<Lane> lanes;
  for (int i = 0; i < count; ++i) {
    const float x = -25.0f + static_cast<float>(i % 5) * 10.0f;
    const float z = -24.0f + static_cast<float>(i / 5) * 1.2f;
    lanes.push_back({{x, 0.0f, z}, {x + kPace, 0.0f, z}});
  }
  return lanes;
}

// Walks its agent back and forth between the two spots.
class Pacer final : public ComponentOf<Pacer> {
 public:
  Lane lane;
  bool outward = true;
  void OnFirstFrame() override { Object().GetComponent<NavAgent>()->SetDestination(lane.to); }
  void OnUpdate() override {
    NavAgent* agent = Object().GetComponent<NavAgent>();
    if (!agent->HasArrived()) return;
    outward = !outward;
    agent->SetDestination(outward ? lane.to : lane.from);
  }
};

struct EnemyArena {
  Engine engine;
  Physics& physics = Physics::Install(engine);
  NavigationSystem& nav = NavigationSystem::Install(engine);
  std::vector<SceneObject*> enemies;
  std::vector<Lane> lanes;

  explicit EnemyArena(int count) : lanes(Lanes(count)) {
    engine.GetTime().SetFixedDelta(kStep);
    engine.Scenes().Register("Arena", [this](Engine& e) {
      SceneObject& floor = e.CreateObject("Floor");
      floor.Node().SetPosition({0, -0.5f, 0});
      floor.AddComponent<BoxCollider>().size = {60, 1, 60};
      floor.AddComponent<NavMeshSource>().size = {60, 1, 60};
      for (const Lane& lane : lanes) {
        SceneObject& enemy = e.CreateObject("Enemy");
        enemy.Node().SetPosition(lane.from);
        auto& capsule = enemy.AddComponent<CapsuleCollider>();
        capsule.radius = 0.35f;
        capsule.height = 1.8f;
        capsule.center = {0, 0.9f, 0};
        enemy.AddComponent<HumanoidRagdoll>();
        enemy.AddComponent<NavAgent>().speed = kSpeed;
        enemy.AddComponent<Pacer>().lane = lane;
        enemies.push_back(&enemy);
      }
    });
    engine.Scenes().LoadNow(engine, "Arena", SceneLoadMode::Replace);
    engine.RunFrames(30);
  }

  int Walking() const {
    int n = 0;
    for (const SceneObject* e : enemies) n += e->GetComponent<NavAgent>()->IsOnNavMesh();
    return n;
  }
};

// The arena's bodies and joints stepped without the engine: each root capsule moved along its lane
// and each part's velocity set to land on its standing pose, as the rig would at full pin.
class RawPinnedWorld {
 public:
  explicit RawPinnedWorld(EnemyArena& arena) : arena_(arena), world_(arena.physics.World()) {
    for (SceneObject* enemy : arena.enemies) {
      Enemy e;
      e.capsule = enemy->GetComponent<Collider>()->Body();
      const Vec3 root = enemy->Node().Position();
      for (const Muscle& m : enemy->GetComponent<RagdollRig>()->Muscles()) {
        Part p;
        p.body = m.physicsBody->Body();
        const PhysicsPose pose = world_.GetPose(p.body);
        p.comOffset = world_.GetCenterOfMass(p.body) - pose.position;
        p.restPosition = pose.position - root;
        p.restRotation = pose.rotation;
        e.parts.push_back(p);
      }
      enemies_.push_back(e);
    }
  }

  void Step() {
    t_ += kStep;
    const Vec3 gravity = world_.GetGravity();
    for (size_t i = 0; i < enemies_.size(); ++i) {
      const Lane& lane = arena_.lanes[i];
      const float along = std::fmod(t_ * kSpeed, 2.0f * kPace);
      const Vec3 root = lane.from + (lane.to - lane.from).Normalized() * (along < kPace ? along : 2.0f * kPace - along);
      // Capsules of enemies whose agent never moved them are still static.
      if (world_.GetType(enemies_[i].capsule) == PhysicsBodyType::Kinematic) {
        world_.SetKinematicTarget(enemies_[i].capsule, root, Quat::Identity());
      } else {
        world_.SetPose(enemies_[i].capsule, root, Quat::Identity());
      }
      for (const Part& p : enemies_[i].parts) {
        const Vec3 com = world_.GetCenterOfMass(p.body);
        const Vec3 target = root + p.restPosition + p.comOffset;
        world_.SetLinearVelocity(p.body, (target - com) / kStep - gravity * kStep);
        world_.SetAngularVelocity(p.body, Vec3{});
      }
    }
    world_.Step(kStep);
  }

 private:
  struct Part {
    PhysicsBodyId body;
    Vec3 comOffset;
    Vec3 restPosition;
    Quat restRotation;
  };
  struct Enemy {
    PhysicsBodyId capsule;
    std::vector<Part> parts;
  };
  EnemyArena& arena_;
  PhysicsWorld& world_;
  std::vector<Enemy> enemies_;
  float t_ = 0.0f;
};

// As many agents as enemies, pacing the same lanes on the same mesh.
class RawCrowd {
 public:
  RawCrowd(const NavMesh& mesh, int count) : lanes_(Lanes(count)) {
    NavCrowdSettings settings;
    settings.maxAgents = count;
    crowd_ = std::make_unique<NavCrowd>(mesh, settings);
    NavAgentParams params;
    params.speed = kSpeed;
    for (const Lane& lane : lanes_) {
      ids_.push_back(crowd_->AddAgent(lane.from, params));
      crowd_->SetDestination(ids_.back(), lane.to);
      outward_.push_back(true);
    }
  }
  void Update() {
    crowd_->Update(kStep);
    for (size_t i = 0; i < ids_.size(); ++i) {
      if (!crowd_->HasArrived(ids_[i])) continue;
      outward_[i] = !outward_[i];
      crowd_->SetDestination(ids_[i], outward_[i] ? lanes_[i].to : lanes_[i].from);
    }
  }

 private:
  std::vector<Lane> lanes_;
  std::unique_ptr<NavCrowd> crowd_;
  std::vector<NavAgentId> ids_;
  std::vector<bool> outward_;
};

void EnemyFrame(benchmark::State& state) {
  EnemyArena arena(static_cast<int>(state.range(0)));
  const long long before = g_allocations.load();
  for (auto _ : state) arena.engine.RunFrame();
  state.counters["allocations_per_frame"] =
      static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
  state.counters["walking"] = arena.Walking();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void RawPhysicsStep(benchmark::State& state) {
  EnemyArena arena(static_cast<int>(state.range(0)));
  RawPinnedWorld raw(arena);
  for (auto _ : state) raw.Step();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void RawCrowdUpdate(benchmark::State& state) {
  EnemyArena arena(static_cast<int>(state.range(0)));
  RawCrowd crowd(*arena.nav.Mesh(), static_cast<int>(state.range(0)));
  for (auto _ : state) crowd.Update();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void EnemyFrameAgainstRaw(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  EnemyArena framed(count);
  EnemyArena bare(count);
  RawPinnedWorld raw(bare);
  RawCrowd crowd(*bare.nav.Mesh(), count);
  using Clock = std::chrono::steady_clock;
  double frame = 0.0;
  double step = 0.0;
  double walk = 0.0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    framed.engine.RunFrame();
    const auto t1 = Clock::now();
    raw.Step();
    const auto t2 = Clock::now();
    crowd.Update();
    const auto t3 = Clock::now();
    frame += std::chrono::duration<double>(t1 - t0).count();
    step += std::chrono::duration<double>(t2 - t1).count();
    walk += std::chrono::duration<double>(t3 - t2).count();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["frame_ms"] = frame / n * 1e3;
  state.counters["raw_step_ms"] = step / n * 1e3;
  state.counters["raw_crowd_ms"] = walk / n * 1e3;
  state.counters["frame_over_raw"] = frame / (step + walk);
}

}  // namespace

BENCHMARK(EnemyFrame)->Arg(5)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(RawPhysicsStep)->Arg(5)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(RawCrowdUpdate)->Arg(5)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(EnemyFrameAgainstRaw)->Arg(5)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
