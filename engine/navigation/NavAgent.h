#pragma once
// A navigation-mesh agent on its object's node: destination, speed, stop and resume. The
// navigation system moves the node after routines each frame; rotation is left to components.

#include "engine/math/Vec3.h"
#include "engine/navigation/NavAgentId.h"
#include "engine/navigation/NavAgentParams.h"
#include "engine/object/Component.h"

namespace engine {

class NavigationSystem;

class NavAgent final : public ComponentOf<NavAgent> {
 public:
  // Editor values.
  float speed = 3.5f;
  float acceleration = 8.0f;
  float radius = 0.3f;
  float height = 1.8f;
  float stoppingDistance = 0.0f;
  bool obstacleAvoidance = true;

  // False when the point is off the mesh. Setting the destination it already has plans nothing new.
  bool SetDestination(Vec3 destination);
  Vec3 Destination() const;
  bool HasDestination() const;
  // Stopping is kept across later destination sets until Resume.
  void Stop();
  void Resume();
  bool IsStopped() const;
  bool Warp(Vec3 position);
  void SetSpeed(float s);
  float RemainingDistance() const;
  bool HasPath() const;
  bool HasArrived() const;
  Vec3 Velocity() const;
  // Whether the agent is on a mesh (false before the scene's mesh exists or off the mesh).
  bool IsOnNavMesh() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class NavigationSystem;
  NavAgentParams Params() const;
  NavigationSystem* System() const;
  // Joins the system's crowd, keeping the wanted destination and stop state.
  void Join();

  NavAgentId id_;
  bool wantsDestination_ = false;
  Vec3 wantedDestination_;
  bool wantsStopped_ = false;
};

}  // namespace engine
