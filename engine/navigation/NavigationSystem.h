#pragma once
// Builds the nav mesh from the scene's NavMeshSources when a scene loads (its crowd sized by the
// scene's NavigationSettings) and walks the NavAgents:
// after routines each frame, the crowd advances by the game delta and agents' nodes follow it.
// Meshes are kept by their geometry and settings: loading a level again reuses its mesh.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/navigation/NavCrowd.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshCache.h"
#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/object/Handle.h"

namespace engine {

class Engine;
class NavAgent;

class NavigationSystem final : public EngineSystem {
 public:
  static NavigationSystem& Install(Engine& engine, NavMeshBuildSettings settings = {});
  static NavigationSystem* Of(const Engine& engine);

  NavigationSystem(Engine& engine, NavMeshBuildSettings settings);
  ~NavigationSystem() override;

  // Rebuilds the mesh from every active source now; agents rejoin at their positions.
  bool Rebuild();
  const NavMesh* Mesh() const { return mesh_.get(); }
  const NavMeshCache& Cache() const { return cache_; }
  NavCrowd* Crowd() { return crowd_.get(); }
  const std::string& LastError() const { return lastError_; }

  void Advance(float gameDelta) override;
  void SceneLoaded(int sceneId) override;

  // Agents announce themselves while enabled.
  void AddAgent(NavAgent& agent);
  void RemoveAgent(NavAgent& agent);

 private:
  // The crowd of the scene's NavigationSettings (the first one found), else the default crowd.
  NavCrowdSettings CrowdSettings() const;

  Engine& engine_;
  NavMeshBuildSettings settings_;
  NavMeshCache cache_;
  std::shared_ptr<const NavMesh> mesh_;
  std::unique_ptr<NavCrowd> crowd_;
  std::vector<Ref<NavAgent>> agents_;
  std::string lastError_;
};

}  // namespace engine
