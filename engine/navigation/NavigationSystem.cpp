/*
 * Turns the scene's boxes into triangles, gets a mesh for them from the cache and runs a crowd on
 * it, copying crowd positions to the agents' nodes on each advance. A rebuild, which a scene load
 * triggers, replaces both mesh and crowd. The agent list outlives them, so agents added while
 * there is no crowd are asked to join when one is made.
 */
#include "engine/navigation/NavigationSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavGeometry.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavigationSettings.h"

namespace engine {

NavigationSystem& NavigationSystem::Install(Engine& engine, NavMeshBuildSettings settings) {
  NavigationSystem& s = engine.InstallService(std::make_unique<NavigationSystem>(engine, settings));
  engine.AddSystem(s);
  return s;
}

NavigationSystem* NavigationSystem::Of(const Engine& engine) { return engine.Service<NavigationSystem>(); }

NavigationSystem::NavigationSystem(Engine& engine, NavMeshBuildSettings settings)
    : engine_(engine), settings_(settings) {}

NavigationSystem::~NavigationSystem() = default;

void NavigationSystem::SceneLoaded(int) { Rebuild(); }

namespace {

void AddSource(NavGeometry& geometry, const NavMeshSource& source) {
  const SceneNode& node = source.Node();
  const Vec3 h = source.size * 0.5f;
  Vec3 c[8];
  // With centre 0 and size (2, 4, 6), h is (1, 2, 3) and i = 5 (binary 101) gives (1, -2, 3).
  for (int i = 0; i < 8; ++i) {
    const Vec3 local{source.center.x + ((i & 1) ? h.x : -h.x), source.center.y + ((i & 2) ? h.y : -h.y),
                     source.center.z + ((i & 4) ? h.z : -h.z)};
    c[i] = node.TransformPoint(local);
  }
  // Corner i has bit 0 = +x, bit 1 = +y, bit 2 = +z.
  geometry.AddQuad(c[2], c[6], c[7], c[3], source.walkable);  // top
  // Only the local +y face carries the source's flag; the other five are solid but not walkable.
  geometry.AddQuad(c[0], c[1], c[5], c[4], false);            // bottom
  geometry.AddQuad(c[0], c[2], c[3], c[1], false);            // -z
  geometry.AddQuad(c[4], c[5], c[7], c[6], false);            // +z
  geometry.AddQuad(c[0], c[4], c[6], c[2], false);            // -x
  geometry.AddQuad(c[1], c[3], c[7], c[5], false);            // +x
}

}  // namespace

bool NavigationSystem::Rebuild() {
  std::vector<NavMeshSource*> sources;
  engine_.FindComponents(sources);
  // Agents leave the old crowd first; they rejoin the new one where they stand.
  for (auto& ref : agents_) {
    // An id means something only to the crowd that gave it, so none may survive into the next one.
    if (NavAgent* a = ref.Get()) a->id_ = {};
  }
  // The crowd was built on *mesh_, so it has to go before the mesh does.
  crowd_.reset();
  mesh_.reset();
  if (sources.empty()) return false;
  NavGeometry geometry;
  for (const NavMeshSource* s : sources) AddSource(geometry, *s);
  mesh_ = cache_.Get(geometry.Input(), settings_, &lastError_);
  if (!mesh_) {
    Log::Error("The nav mesh could not be built: " + lastError_);
    return false;
  }
  crowd_ = std::make_unique<NavCrowd>(*mesh_, CrowdSettings());
  for (auto& ref : agents_) {
    if (NavAgent* a = ref.Get()) a->Join();
  }
  return true;
}

NavCrowdSettings NavigationSystem::CrowdSettings() const {
  NavCrowdSettings crowd;
  std::vector<NavigationSettings*> settings;
  engine_.FindComponents(settings);
  if (!settings.empty()) {
    // Clamped here as well as checked in the scene file: 0 becomes 1 and 9000 becomes 4096.
    crowd.maxAgents = std::clamp(settings.front()->maxAgents, 1, NavigationSettings::kMostAgents);
  }
  return crowd;
}

void NavigationSystem::AddAgent(NavAgent& agent) {
  if (std::find(agents_.begin(), agents_.end(), Ref<NavAgent>(&agent)) == agents_.end()) agents_.emplace_back(&agent);
}

void NavigationSystem::RemoveAgent(NavAgent& agent) {
  if (crowd_ && !agent.id_.IsNull()) crowd_->RemoveAgent(agent.id_);
  agent.id_ = {};
  const Ref<NavAgent> ref(&agent);
  // Also sweeps out references whose agent no longer exists.
  std::erase_if(agents_, [&ref](const Ref<NavAgent>& r) { return r == ref || !r; });
}

void NavigationSystem::Advance(float gameDelta) {
  if (!crowd_) return;
  crowd_->Update(gameDelta);
  for (const auto& ref : agents_) {
    NavAgent* a = ref.Get();
    // Agents without an id or not active keep the position their node already has.
    if (!a || a->id_.IsNull() || !a->IsActiveAndEnabled()) continue;
    a->Node().SetPosition(crowd_->Position(a->id_));
  }
}

}  // namespace engine
