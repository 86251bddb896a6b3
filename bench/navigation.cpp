// One crowd step for 5, 50 and 200 agents pacing between spots on an arena with pillars: through
// NavCrowd, and through a bare dtCrowd on the same mesh and the same agents, to see what the
// wrapper adds.

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/navigation/NavCrowd.h"
#include "engine/navigation/NavGeometry.h"
#include "engine/navigation/NavMesh.h"

namespace {

using engine::NavAgentId;
using engine::NavAgentParams;
using engine::NavCrowd;
using engine::NavGeometry;
using engine::NavMesh;
using engine::Vec3;

// Both benchmarks place the same agents with Spots on the one mesh from Arena, then time a crowd
// update plus the check that turns arrived agents around. NavCrowdUpdate leaves point lookup and
// arrival to the wrapper, while RawDetourCrowdUpdate looks up its polygons before timing and tests
// arrival by distance. An `outward` flag per agent tells which of its two spots it is heading for,
// and a new destination is requested only when that flag flips.
constexpr float kDt = 1.0f / 60.0f;

// The mesh is built on the first call and kept for the rest of the run, so both benchmarks and all
// agent counts share it. Each benchmark calls this during setup, which keeps the build out of the
// timed loop. A failed build throws, since there would be nothing to walk on.
const NavMesh& Arena() {
  static const std::unique_ptr<NavMesh> mesh = [] {
    NavGeometry g;
    g.AddFloor(-30.0f, -30.0f, 30.0f, 30.0f, 0.0f);
    for (int i = -2; i <= 2; ++i)
      for (int j = -2; j <= 2; ++j)
        g.AddBox({static_cast<float>(i) * 10.0f, 1.0f, static_cast<float>(j) * 10.0f}, {1.0f, 1.0f, 1.0f});
    auto built = NavMesh::Build(g.Input(), {});
    if (!built) throw std::runtime_error("arena nav mesh did not build");
    return built;
  }();
  return *mesh;
}

// Agent i paces between spots[i].first and spots[i].second, across the arena.
std::vector<std::pair<Vec3, Vec3>> Spots(int count) {
  std::vector<std::pair<Vec3, Vec3>> spots;
  // The starts fill a square-like block 1.2 m apart, and each goal mirrors its start through the
  // arena's centre, so the paths cross in the middle. With 50 agents the side is 8; agent 49 has i
  // / 8 = 6 and i % 8 = 1, so it walks from (-23.8, 0, -4.8) to (23.8, 0, 4.8).
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
  for (int i = 0; i < count; ++i) {
    const float row = static_cast<float>(i / side) * 1.2f - 12.0f;
    const float col = static_cast<float>(i % side) * 1.2f;
    spots.push_back({{-25.0f + col, 0.0f, row}, {25.0f - col, 0.0f, -row}});
  }
  return spots;
}

void NavCrowdUpdate(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const auto spots = Spots(count);
  engine::NavCrowdSettings settings;
  settings.maxAgents = count;
  NavCrowd crowd(Arena(), settings);
  std::vector<NavAgentId> ids;
  std::vector<bool> outward(static_cast<size_t>(count), true);
  for (const auto& [from, to] : spots) {
    ids.push_back(crowd.AddAgent(from, NavAgentParams{}));
    crowd.SetDestination(ids.back(), to);
  }
  for (auto _ : state) {
    crowd.Update(kDt);
    for (size_t i = 0; i < ids.size(); ++i) {
      if (!crowd.HasArrived(ids[i])) continue;
      outward[i] = !outward[i];
      crowd.SetDestination(ids[i], outward[i] ? spots[i].second : spots[i].first);
    }
  }
  // Counts one item per agent per update, so the reported rate can be compared across agent
  // counts.
  state.SetItemsProcessed(state.iterations() * count);
}

struct DetourCrowdDeleter {
  void operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
};

void RawDetourCrowdUpdate(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const auto spots = Spots(count);
  std::unique_ptr<dtCrowd, DetourCrowdDeleter> crowd(dtAllocCrowd());
  crowd->init(count, 1.0f, Arena().DetourMesh());
  // The preset is copied out, changed in four fields and written back to slot 0. Agents use that
  // slot because the zeroed params below leave obstacleAvoidanceType at 0.
  dtObstacleAvoidanceParams avoidance = *crowd->getObstacleAvoidanceParams(0);
  avoidance.velBias = 0.5f;
  avoidance.adaptiveDivs = 7;
  avoidance.adaptiveRings = 2;
  avoidance.adaptiveDepth = 3;
  crowd->setObstacleAvoidanceParams(0, &avoidance);
  dtNavMeshQuery* query = dtAllocNavMeshQuery();
  query->init(Arena().DetourMesh(), 2048);
  dtQueryFilter filter;
  const float extents[3] = {2.0f, 2.0f, 2.0f};

  dtCrowdAgentParams params{};
  params.radius = 0.3f;
  params.height = 1.8f;
  params.maxAcceleration = 8.0f;
  params.maxSpeed = 3.5f;
  // Both ranges scale with the radius: 0.3 m gives 3.6 m for neighbours and walls, and 9 m for
  // shortening the path.
  params.collisionQueryRange = params.radius * 12.0f;
  params.pathOptimizationRange = params.radius * 30.0f;
  params.updateFlags =
      DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_OBSTACLE_AVOIDANCE;

  // Detour wants a move target as a polygon reference together with a point on that polygon, so
  // the two are kept side by side.
  struct Target {
    dtPolyRef ref = 0;
    float pos[3] = {0, 0, 0};
  };
  auto nearest = [&](Vec3 p) {
    Target t;
    // Passing &p.x relies on x, y and z lying next to each other in Vec3. The search reaches 2 m
    // from the point along each axis.
    query->findNearestPoly(&p.x, extents, &filter, &t.ref, t.pos);
    return t;
  };
  std::vector<std::pair<Target, Target>> targets;
  std::vector<bool> outward(static_cast<size_t>(count), true);
  std::vector<int> index;
  for (const auto& [from, to] : spots) {
    targets.push_back({nearest(from), nearest(to)});
    index.push_back(crowd->addAgent(targets.back().first.pos, &params));
    crowd->requestMoveTarget(index.back(), targets.back().second.ref, targets.back().second.pos);
  }
  for (auto _ : state) {
    crowd->update(kDt, nullptr);
    // Bare Detour has no arrival; call it close enough where it starts to creep.
    for (size_t i = 0; i < index.size(); ++i) {
      const dtCrowdAgent* agent = crowd->getAgent(index[i]);
      const Target& goal = outward[i] ? targets[i].second : targets[i].first;
      // Measures in the ground plane only, so a height difference between agent and goal does not
      // delay the turn.
      if (std::hypot(agent->npos[0] - goal.pos[0], agent->npos[2] - goal.pos[2]) > 0.3f) continue;
      outward[i] = !outward[i];
      const Target& next = outward[i] ? targets[i].second : targets[i].first;
      crowd->requestMoveTarget(index[i], next.ref, next.pos);
    }
  }
  // The query is held by a plain pointer and has to be freed by hand; the crowd is freed by its
  // deleter.
  dtFreeNavMeshQuery(query);
  state.SetItemsProcessed(state.iterations() * count);
}

BENCHMARK(NavCrowdUpdate)->Arg(5)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(RawDetourCrowdUpdate)->Arg(5)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
