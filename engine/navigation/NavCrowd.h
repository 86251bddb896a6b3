#pragma once
// The agents walking a NavMesh: paths to destinations, steering around each other, stop and
// resume, exact arrival. Stepped once per frame with the frame's game time.
//
// Each agent is in one of these states:
// - standing: no destination, stopped, arrived, at the reachable end of a partial route, or with
//   speed 0. It holds its place exactly and others steer around it and are pushed off it.
// - walking: following its route; close to the end it brakes and lands on the destination
//   exactly (within stoppingDistance when that is set).
// - disabled: out of the crowd entirely (its object is inactive); nobody collides with it. It
//   keeps its settings, destination and stop state, and rejoins where it was when enabled.
//
// A destination set while the agent is stopped is kept and walked to on Resume. Setting the
// destination it already has changes nothing (no new route is planned).
//
// Handles to removed agents are detected: operations on them do nothing and queries give neutral
// values (zero, false). The NavMesh must outlive the crowd. Update does not allocate.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Vec3.h"
#include "engine/navigation/NavAgentId.h"
#include "engine/navigation/NavAgentParams.h"
#include "engine/navigation/NavPathStatus.h"

class dtCrowd;
struct dtCrowdAgent;

namespace engine {

class NavMesh;

struct NavCrowdSettings {
  int maxAgents = 128;
  // The largest agent radius expected; sizes the crowd's neighbour search.
  float maxAgentRadius = 1.0f;
  // Positions and destinations are moved onto the mesh from at most this far away; farther ones
  // are refused.
  float snapDistance = 2.0f;
};

class NavCrowd {
 public:
  explicit NavCrowd(const NavMesh& mesh, const NavCrowdSettings& settings = {});
  ~NavCrowd();
  NavCrowd(const NavCrowd&) = delete;
  NavCrowd& operator=(const NavCrowd&) = delete;

  // Places a standing agent at the mesh point nearest to position. A null id when the crowd is
  // full or position is off the mesh.
  NavAgentId AddAgent(Vec3 position, const NavAgentParams& params);
  bool RemoveAgent(NavAgentId id);
  bool Contains(NavAgentId id) const;
  int AgentCount() const { return count_; }

  // Moves destination onto the mesh and walks there. False (and nothing changes) when it is off
  // the mesh.
  bool SetDestination(NavAgentId id, Vec3 destination);
  // Forgets the destination; the agent stands where it is.
  void ClearDestination(NavAgentId id);
  bool HasDestination(NavAgentId id) const;
  // The destination on the mesh, or the agent's position when it has none.
  Vec3 Destination(NavAgentId id) const;

  // Stop halts the agent at once where it is; Resume walks on to the destination of that moment.
  void Stop(NavAgentId id);
  void Resume(NavAgentId id);
  bool IsStopped(NavAgentId id) const;

  // Moves the agent at once to the mesh point nearest to position, keeping its settings,
  // destination and stop state. False when position is off the mesh.
  bool Warp(NavAgentId id, Vec3 position);

  void SetEnabled(NavAgentId id, bool enabled);
  bool IsEnabled(NavAgentId id) const;

  void SetParams(NavAgentId id, const NavAgentParams& params);
  NavAgentParams Params(NavAgentId id) const;
  void SetSpeed(NavAgentId id, float speed);

  // Advances every agent by dt seconds; dt <= 0 changes nothing.
  void Update(float dt);

  Vec3 Position(NavAgentId id) const;
  Vec3 Velocity(NavAgentId id) const;
  // Along the route from the agent to its destination; 0 without a destination or once there.
  float RemainingDistance(NavAgentId id) const;
  NavPathStatus PathStatus(NavAgentId id) const;
  bool HasPath(NavAgentId id) const;
  bool PathPending(NavAgentId id) const;
  // The agent's walk to its current destination is over: it stands on it (or within its
  // stopping distance).
  bool HasArrived(NavAgentId id) const;
  // How many routes were asked for since the agent was added (a diagnostic).
  int PathRequestCount(NavAgentId id) const;

 private:
  enum class Motion : std::uint8_t { Standing, Walking, Approaching };

  struct Agent {
    std::uint32_t generation = 0;
    bool used = false;
    bool enabled = true;
    bool stopped = false;
    bool hasDestination = false;
    bool arrived = false;
    bool routeEnded = false;  // the walk ended short of the destination (partial or failed route)
    Motion motion = Motion::Standing;
    NavPathStatus status = NavPathStatus::None;
    int crowdIndex = -1;  // -1 while disabled
    NavAgentParams params;
    Vec3 position;  // kept while out of the crowd
    std::uint32_t positionRef = 0;
    Vec3 destination;
    std::uint32_t destinationRef = 0;
    Vec3 previous;  // position before the current update
    // The end of the straight final run: the destination, or the reachable end of a partial route.
    Vec3 goal;
    std::uint32_t goalRef = 0;
    bool goalIsDestination = false;
    int pathRequests = 0;
  };

  Agent* Find(NavAgentId id);
  const Agent* Find(NavAgentId id) const;
  dtCrowdAgent* CrowdAgent(const Agent& agent) const;
  bool Join(Agent& agent);
  void Leave(Agent& agent);
  void SetMotion(Agent& agent, Motion motion);
  bool WantsToWalk(const Agent& agent) const;
  // Brings the agent's motion in line with its state: starts or ends its walk as needed.
  void Refresh(Agent& agent);
  void Park(Agent& agent, Vec3 at, std::uint32_t ref);
  void RequestRoute(Agent& agent);
  // Ends the walk if the agent, moving from `from` to `to`, came to its destination.
  bool TryArrive(Agent& agent, Vec3 from, Vec3 to);
  void SteerApproach(Agent& agent, float dt);
  // Another agent on its final run to the same goal, touching this one and ahead of it.
  bool GivesWayAtGoal(const Agent& agent) const;
  void AfterStep(Agent& agent, float dt);

  const NavMesh& mesh_;
  NavCrowdSettings settings_;
  dtCrowd* crowd_ = nullptr;
  std::vector<Agent> agents_;
  int count_ = 0;
};

}  // namespace engine
