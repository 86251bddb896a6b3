/*
 * Runs agents over a navigation mesh with DetourCrowd, adding exact arrival, stopping and parking.
 * An agent is Standing (parked), Walking (steered by Detour along a route) or Approaching (driven
 * straight at a close goal by velocity). Public setters change an agent's wishes and then call
 * Refresh, which parks it or requests a route to match. Update gives approaching agents a
 * velocity, steps Detour, then lets AfterStep judge arrival, route status and the switch to the
 * final run. While an agent is in the Detour crowd its position lives there; outside, the slot's
 * own copy holds it.
 */
#include "engine/navigation/NavCrowd.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshDetour.h"

namespace engine {

// Slots store refs as std::uint32_t; with Detour built for 64-bit refs they would be cut short.
static_assert(sizeof(dtPolyRef) == sizeof(std::uint32_t), "polygon refs are kept as 32-bit values");

namespace {

// Closer than this to its destination (across the ground), an agent is placed on it.
constexpr float kArrivalSnap = 0.02f;
// Agents this much farther apart than their radii do not touch.
constexpr float kContactMargin = 0.05f;
// Braking needs some acceleration; a zero setting would never stop the agent.
constexpr float kMinAcceleration = 0.01f;

// Height is left out here; TryArrive compares it separately, so that another storey does not count
// as close.
float DistanceXZ(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Ground distance from p to the segment a-b.
float SegmentDistanceXZ(Vec3 a, Vec3 b, Vec3 p) {
  const float dx = b.x - a.x;
  const float dz = b.z - a.z;
  const float lengthSqr = dx * dx + dz * dz;
  float t = 0.0f;
  // t is the nearest point's place along the segment, held within its ends: for a = 0, b = 4 and p
  // = 6 on one axis, 1.5 becomes 1 and the distance is 2. A zero-length segment keeps t at 0 and
  // measures from a.
  if (lengthSqr > 0.0f) t = std::clamp(((p.x - a.x) * dx + (p.z - a.z) * dz) / lengthSqr, 0.0f, 1.0f);
  return std::hypot(a.x + dx * t - p.x, a.z + dz * t - p.z);
}

Vec3 FromDetour(const float* v) { return {v[0], v[1], v[2]}; }

// Avoidance is an argument of its own because the final run switches it off while the agent's
// setting stays on.
dtCrowdAgentParams ToDetour(const NavAgentParams& p, bool avoidance) {
  dtCrowdAgentParams d{};
  d.radius = std::max(p.radius, 0.0f);
  d.height = std::max(p.height, 0.01f);
  d.maxAcceleration = std::max(p.acceleration, kMinAcceleration);
  d.maxSpeed = std::max(p.speed, 0.0f);
  // Both ranges grow with the body: radius 0.3 looks 3.6 units around for neighbours and 9 ahead
  // for shortcuts. The floor of 0.1 keeps a radius of 0 from searching nothing.
  const float reach = std::max(d.radius, 0.1f);
  d.collisionQueryRange = reach * 12.0f;
  d.pathOptimizationRange = reach * 30.0f;
  d.separationWeight = 0.0f;
  d.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
  if (avoidance) d.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
  // Slot 0 for both the avoidance settings and the filter: the constructor sets up exactly these
  // two.
  d.obstacleAvoidanceType = 0;
  d.queryFilterType = 0;
  d.userData = nullptr;
  return d;
}

// Where a braking agent may start its straight final run: far enough to stop from full speed.
float ApproachRadius(const NavAgentParams& p, float dt) {
  const float speed = std::max(p.speed, 0.0f);
  // Stopping distance v * v / (2a): speed 3.5 and acceleration 8 need about 0.77, more than two
  // radii of 0.3. With a step of 0.02 s adding 0.07, the run may start about 0.84 from the goal.
  const float braking = speed * speed / (2.0f * std::max(p.acceleration, kMinAcceleration));
  return std::max(2.0f * p.radius, braking) + speed * dt + p.stoppingDistance;
}

}  // namespace

NavCrowd::NavCrowd(const NavMesh& mesh, const NavCrowdSettings& settings) : mesh_(mesh), settings_(settings) {
  settings_.maxAgents = std::max(settings_.maxAgents, 1);
  settings_.maxAgentRadius = std::max(settings_.maxAgentRadius, 0.01f);
  crowd_ = dtAllocCrowd();
  if (!crowd_ || !crowd_->init(settings_.maxAgents, settings_.maxAgentRadius, mesh_.detour_->mesh)) {
    // The destructor does not run when a constructor throws, so the crowd is freed here;
    // dtFreeCrowd accepts null.
    dtFreeCrowd(crowd_);
    throw std::bad_alloc();
  }
  // The crowd must walk the same polygons as the mesh's own queries, or it could be sent to places
  // its routes refuse.
  crowd_->getEditableFilter(0)->setIncludeFlags(mesh_.detour_->filter.getIncludeFlags());
  // Works on a copy of the current settings, so the values not set below keep Detour's defaults.
  dtObstacleAvoidanceParams avoidance = *crowd_->getObstacleAvoidanceParams(0);
  // Adaptive sampling at the quality the Detour demo calls "good": smooth, and cheap enough for
  // a few hundred agents.
  avoidance.velBias = 0.5f;
  avoidance.adaptiveDivs = 7;
  avoidance.adaptiveRings = 2;
  avoidance.adaptiveDepth = 3;
  crowd_->setObstacleAvoidanceParams(0, &avoidance);
  // Sized once and not grown later: Agent pointers from Find stay good, and GivesWayAtGoal can
  // order agents by address.
  agents_.resize(static_cast<size_t>(settings_.maxAgents));
}

NavCrowd::~NavCrowd() { dtFreeCrowd(crowd_); }

// Rejects handles that outlived their agent. After slot 2 is freed its generation goes from 0 to
// 1, so the handle {2, 0} no longer matches, even once the slot is in use again.
NavCrowd::Agent* NavCrowd::Find(NavAgentId id) {
  if (id.index < 0 || id.index >= static_cast<int>(agents_.size())) return nullptr;
  Agent& agent = agents_[static_cast<size_t>(id.index)];
  return agent.used && agent.generation == id.generation ? &agent : nullptr;
}

const NavCrowd::Agent* NavCrowd::Find(NavAgentId id) const { return const_cast<NavCrowd*>(this)->Find(id); }

dtCrowdAgent* NavCrowd::CrowdAgent(const Agent& agent) const {
  return agent.crowdIndex >= 0 ? crowd_->getEditableAgent(agent.crowdIndex) : nullptr;
}

// Returns a null id when no polygon lies within the snap distance, when the slots are used up, or
// when Detour takes no more agents.
NavAgentId NavCrowd::AddAgent(Vec3 position, const NavAgentParams& params) {
  const auto nearest = mesh_.detour_->NearestPolygon(position, settings_.snapDistance);
  if (!nearest) return {};
  for (size_t i = 0; i < agents_.size(); ++i) {
    Agent& agent = agents_[i];
    if (agent.used) continue;
    // Resetting the slot would take the generation back to its initial value and let old handles
    // match again, so it is carried over.
    const std::uint32_t generation = agent.generation;
    agent = Agent{};
    agent.generation = generation;
    agent.used = true;
    agent.params = params;
    agent.position = nearest->point;
    agent.positionRef = nearest->ref;
    if (!Join(agent)) {
      agent.used = false;
      return {};
    }
    ++count_;
    return {static_cast<int>(i), generation};
  }
  return {};
}

// Moving the generation on is what makes existing handles to this agent fail in Find.
bool NavCrowd::RemoveAgent(NavAgentId id) {
  Agent* agent = Find(id);
  if (!agent) return false;
  Leave(*agent);
  agent->used = false;
  ++agent->generation;
  --count_;
  return true;
}

bool NavCrowd::Contains(NavAgentId id) const { return Find(id) != nullptr; }

bool NavCrowd::Join(Agent& agent) {
  const dtCrowdAgentParams params = ToDetour(agent.params, agent.params.avoidance);
  const int index = crowd_->addAgent(ToDetour(agent.position), &params);
  if (index < 0) return false;
  agent.crowdIndex = index;
  // Starts the agent parked on the point and polygon already found. Callers whose agent may have a
  // destination follow up with Refresh to set it walking.
  Park(agent, agent.position, agent.positionRef);
  return true;
}

// Copies position and polygon out before Detour drops the agent, so that Position() still answers
// and a later Join returns to the same place. Does nothing for an agent already out.
void NavCrowd::Leave(Agent& agent) {
  const dtCrowdAgent* crowdAgent = CrowdAgent(agent);
  if (!crowdAgent) return;
  agent.position = FromDetour(crowdAgent->npos);
  agent.positionRef = crowdAgent->corridor.getFirstPoly();
  crowd_->removeAgent(agent.crowdIndex);
  agent.crowdIndex = -1;
  agent.motion = Motion::Standing;
}

// DetourCrowd leaves agents that are not in the walking state out of its steering, moving and
// collision passes, yet still lists them as the others' neighbours. Such a parked agent holds its
// place exactly while the others steer around it and are pushed off it.
void NavCrowd::Park(Agent& agent, Vec3 at, std::uint32_t ref) {
  dtCrowdAgent* crowdAgent = CrowdAgent(agent);
  // Done first, while the old motion is still known: leaving the final run turns avoidance back on
  // in Detour.
  SetMotion(agent, Motion::Standing);
  if (!crowdAgent) {
    agent.position = at;
    agent.positionRef = ref;
    return;
  }
  // Target, corridor, boundary and velocities are cleared together, so nothing of the old walk
  // steers the agent when RequestRoute sets it walking again.
  crowd_->resetMoveTarget(agent.crowdIndex);
  crowdAgent->corridor.reset(ref, ToDetour(at));
  crowdAgent->boundary.reset();
  dtVcopy(crowdAgent->npos, ToDetour(at));
  dtVset(crowdAgent->vel, 0.0f, 0.0f, 0.0f);
  dtVset(crowdAgent->nvel, 0.0f, 0.0f, 0.0f);
  dtVset(crowdAgent->dvel, 0.0f, 0.0f, 0.0f);
  crowdAgent->desiredSpeed = 0.0f;
  crowdAgent->ncorners = 0;
  crowdAgent->state = DT_CROWDAGENT_STATE_INVALID;
}

// The straight final run goes without velocity sampling: it would slow the agent to a crawl where
// its goal lies by a wall, and spoil the braking. Contacts still push it apart from others.
void NavCrowd::SetMotion(Agent& agent, Motion motion) {
  const bool wasApproaching = agent.motion == Motion::Approaching;
  agent.motion = motion;
  const bool approaching = motion == Motion::Approaching;
  // Detour's parameters change only on entering or leaving the final run, and not at all for an
  // agent whose avoidance is off anyway.
  if (wasApproaching == approaching || agent.crowdIndex < 0 || !agent.params.avoidance) return;
  const dtCrowdAgentParams params = ToDetour(agent.params, !approaching);
  crowd_->updateAgentParameters(agent.crowdIndex, &params);
}

// Speed 0 counts as not wanting to walk: the agent is parked rather than left with a route it
// cannot follow.
bool NavCrowd::WantsToWalk(const Agent& agent) const {
  return agent.crowdIndex >= 0 && agent.hasDestination && !agent.stopped && !agent.arrived && !agent.routeEnded &&
         agent.params.speed > 0.0f;
}

// Needs an agent that is in the Detour crowd. The walking state undoes what Park set; without it
// Detour would keep leaving the agent out of its steps. The answer comes over later updates, hence
// Pending.
void NavCrowd::RequestRoute(Agent& agent) {
  dtCrowdAgent* crowdAgent = CrowdAgent(agent);
  crowdAgent->state = DT_CROWDAGENT_STATE_WALKING;
  crowd_->requestMoveTarget(agent.crowdIndex, agent.destinationRef, ToDetour(agent.destination));
  ++agent.pathRequests;
  SetMotion(agent, Motion::Walking);
  agent.status = NavPathStatus::Pending;
}

bool NavCrowd::TryArrive(Agent& agent, Vec3 from, Vec3 to) {
  // With height 1.8, a destination more than 0.9 above or below is on another level, however close
  // it is on the ground.
  if (std::fabs(to.y - agent.destination.y) > agent.params.height * 0.5f) return false;
  if (agent.params.stoppingDistance > 0.0f) {
    if (DistanceXZ(to, agent.destination) > agent.params.stoppingDistance) return false;
    const dtCrowdAgent* crowdAgent = CrowdAgent(agent);
    // With a stopping distance the agent stays where it is instead of being moved onto the
    // destination.
    Park(agent, to, crowdAgent ? crowdAgent->corridor.getFirstPoly() : agent.positionRef);
  } else {
    // Passing by within the snap distance counts, and so does ending the step closer than the
    // step was long: the next step would have reached it.
    const float distance = DistanceXZ(to, agent.destination);
    // A step 0.07 long that ends 0.05 short arrives, since one more would have covered it. When
    // from and to are the same point, only being within the snap distance counts.
    if (SegmentDistanceXZ(from, to, agent.destination) > kArrivalSnap && distance > DistanceXZ(from, to)) return false;
    Park(agent, agent.destination, agent.destinationRef);
  }
  agent.arrived = true;
  agent.status = NavPathStatus::Complete;
  return true;
}

// Brings the motion in line with the wishes, so it is called after a flag or parameter changes. An
// agent already moving that still wants to walk is left on its route; a new destination is handled
// by SetDestination itself.
void NavCrowd::Refresh(Agent& agent) {
  const dtCrowdAgent* crowdAgent = CrowdAgent(agent);
  if (!crowdAgent) return;
  if (!WantsToWalk(agent)) {
    if (agent.motion != Motion::Standing)
      Park(agent, FromDetour(crowdAgent->npos), crowdAgent->corridor.getFirstPoly());
    return;
  }
  if (agent.motion != Motion::Standing) return;
  const Vec3 here = FromDetour(crowdAgent->npos);
  // An agent already at its destination arrives at once, without a route request.
  if (TryArrive(agent, here, here)) return;
  RequestRoute(agent);
}

bool NavCrowd::SetDestination(NavAgentId id, Vec3 destination) {
  Agent* agent = Find(id);
  if (!agent) return false;
  const auto nearest = mesh_.detour_->NearestPolygon(destination, settings_.snapDistance);
  if (!nearest) return false;
  // Compared after snapping, so different inputs that land on the same mesh point keep the current
  // route, or the arrival, as it is.
  if (agent->hasDestination && nearest->point == agent->destination) return true;
  agent->hasDestination = true;
  agent->destination = nearest->point;
  agent->destinationRef = nearest->ref;
  agent->arrived = false;
  agent->routeEnded = false;
  agent->status = NavPathStatus::Pending;
  // Refresh would leave a moving agent on its old route, so the new one is requested here.
  if (WantsToWalk(*agent) && agent->motion != Motion::Standing) {
    const Vec3 here = FromDetour(CrowdAgent(*agent)->npos);
    if (!TryArrive(*agent, here, here)) RequestRoute(*agent);
    return true;
  }
  Refresh(*agent);
  return true;
}

void NavCrowd::ClearDestination(NavAgentId id) {
  Agent* agent = Find(id);
  if (!agent) return;
  agent->hasDestination = false;
  agent->arrived = false;
  agent->routeEnded = false;
  agent->status = NavPathStatus::None;
  Refresh(*agent);
}

bool NavCrowd::HasDestination(NavAgentId id) const {
  const Agent* agent = Find(id);
  return agent && agent->hasDestination;
}

Vec3 NavCrowd::Destination(NavAgentId id) const {
  const Agent* agent = Find(id);
  if (!agent) return {};
  return agent->hasDestination ? agent->destination : Position(id);
}

// Keeps the destination: parking drops the route, and Resume requests a new one through Refresh.
void NavCrowd::Stop(NavAgentId id) {
  Agent* agent = Find(id);
  if (!agent || agent->stopped) return;
  agent->stopped = true;
  Refresh(*agent);
}

void NavCrowd::Resume(NavAgentId id) {
  Agent* agent = Find(id);
  if (!agent || !agent->stopped) return;
  agent->stopped = false;
  Refresh(*agent);
}

bool NavCrowd::IsStopped(NavAgentId id) const {
  const Agent* agent = Find(id);
  return agent && agent->stopped;
}

bool NavCrowd::Warp(NavAgentId id, Vec3 position) {
  Agent* agent = Find(id);
  if (!agent) return false;
  const auto nearest = mesh_.detour_->NearestPolygon(position, settings_.snapDistance);
  if (!nearest) return false;
  const bool inCrowd = agent->crowdIndex >= 0;
  Leave(*agent);
  // Set after Leave, which writes the old place into these fields. For an agent that was out of
  // the crowd this is the whole move, and a later Join starts from here.
  agent->position = nearest->point;
  agent->positionRef = nearest->ref;
  agent->arrived = false;
  agent->routeEnded = false;
  if (agent->hasDestination) agent->status = NavPathStatus::Pending;
  // The move itself is done, so the result stays true; the agent is marked disabled so that
  // SetEnabled can try to join again.
  if (inCrowd && !Join(*agent)) {
    agent->enabled = false;
    return true;
  }
  Refresh(*agent);
  return true;
}

void NavCrowd::SetEnabled(NavAgentId id, bool enabled) {
  Agent* agent = Find(id);
  if (!agent || agent->enabled == enabled) return;
  if (!enabled) {
    Leave(*agent);
    agent->enabled = false;
    return;
  }
  // On failure the flag stays false, so a repeated call tries again instead of returning early.
  if (!Join(*agent)) return;
  agent->enabled = true;
  Refresh(*agent);
}

bool NavCrowd::IsEnabled(NavAgentId id) const {
  const Agent* agent = Find(id);
  return agent && agent->enabled;
}

void NavCrowd::SetParams(NavAgentId id, const NavAgentParams& params) {
  Agent* agent = Find(id);
  if (!agent) return;
  agent->params = params;
  if (agent->crowdIndex >= 0) {
    // Keeps avoidance off during a final run, which a plain conversion would switch back on in the
    // middle of it.
    const dtCrowdAgentParams detourParams = ToDetour(params, params.avoidance && agent->motion != Motion::Approaching);
    crowd_->updateAgentParameters(agent->crowdIndex, &detourParams);
  }
  // A speed set to 0 parks the agent here, and one raised from 0 sends it off again.
  Refresh(*agent);
}

NavAgentParams NavCrowd::Params(NavAgentId id) const {
  const Agent* agent = Find(id);
  return agent ? agent->params : NavAgentParams{};
}

void NavCrowd::SetSpeed(NavAgentId id, float speed) {
  const Agent* agent = Find(id);
  if (!agent) return;
  NavAgentParams params = agent->params;
  params.speed = speed;
  SetParams(id, params);
}

void NavCrowd::SteerApproach(Agent& agent, float dt) {
  dtCrowdAgent* crowdAgent = CrowdAgent(agent);
  const Vec3 here = FromDetour(crowdAgent->npos);
  const NavMesh::Detour& detour = *mesh_.detour_;
  // The straight run stays valid only while nothing of the mesh stands between agent and goal.
  float t = 0.0f;
  float normal[3];
  int visited = 0;
  const dtStatus status =
      detour.query->raycast(crowdAgent->corridor.getFirstPoly(), ToDetour(here), ToDetour(agent.goal), &detour.filter,
                            &t, normal, detour.corridor.data(), &visited, NavMesh::Detour::kMaxPathPolygons);
  const float toGoal = DistanceXZ(here, agent.goal);
  // t is the share of the way that is clear, and is above 1 when nothing was hit. With 1 unit to
  // go, a hit at 0.9 leaves 0.1 uncovered and asks for a new route; one at 0.99 leaves 0.01,
  // within the snap distance, and is let pass.
  if (dtStatusFailed(status) || (t <= 1.0f && (1.0f - t) * toGoal > kArrivalSnap)) {
    RequestRoute(agent);
    return;
  }
  if (GivesWayAtGoal(agent)) {
    // Two runs at one goal push each other off it for ever: the one behind waits its turn.
    const float halt[3] = {0.0f, 0.0f, 0.0f};
    crowd_->requestMoveVelocity(agent.crowdIndex, halt);
    return;
  }
  // The stopping distance belongs to the real destination; the end of a partial route is walked
  // right up to.
  const float stopShort = agent.goalIsDestination ? agent.params.stoppingDistance : 0.0f;
  const float remaining = std::max(toGoal - stopShort, 0.0f);
  const float acceleration = std::max(agent.params.acceleration, kMinAcceleration);
  // The least of top speed, the speed that can still brake in the space left, and the speed that
  // covers it in one step. With 0.25 left, acceleration 8 and dt 0.02, these are 3.5, 2 and 12.5,
  // so 2; the last one prevents overshooting in the final steps.
  const float speed =
      std::min({agent.params.speed, std::sqrt(2.0f * acceleration * remaining), remaining / dt});
  float velocity[3] = {0.0f, 0.0f, 0.0f};
  // Exactly at the goal there is no direction to divide out, and the velocity stays zero.
  if (toGoal > 0.0f) {
    velocity[0] = (agent.goal.x - here.x) / toGoal * speed;
    velocity[2] = (agent.goal.z - here.z) / toGoal * speed;
  }
  crowd_->requestMoveVelocity(agent.crowdIndex, velocity);
}

// True when another agent on its final run to the same goal is in contact and has precedence.
// Agents that are Approaching are in the Detour crowd, since Leave sets them Standing, so
// CrowdAgent is not null here.
bool NavCrowd::GivesWayAtGoal(const Agent& agent) const {
  const Vec3 here = FromDetour(CrowdAgent(agent)->npos);
  const float toGoal = DistanceXZ(here, agent.goal);
  for (const Agent& other : agents_) {
    if (&other == &agent || !other.used || other.motion != Motion::Approaching) continue;
    if (DistanceXZ(other.goal, agent.goal) > kArrivalSnap) continue;
    const Vec3 there = FromDetour(CrowdAgent(other)->npos);
    // Two agents of radius 0.3 count as touching up to 0.65 apart; beyond that neither has to
    // wait.
    const float contact = agent.params.radius + other.params.radius + kContactMargin;
    if (DistanceXZ(here, there) > contact) continue;
    // Nearer the goal goes first; at an equal distance the earlier slot does, so that one always moves.
    const float otherToGoal = DistanceXZ(there, other.goal);
    if (otherToGoal < toGoal || (otherToGoal == toGoal && &other < &agent)) return true;
  }
  return false;
}

void NavCrowd::AfterStep(Agent& agent, float dt) {
  dtCrowdAgent* crowdAgent = CrowdAgent(agent);
  const Vec3 here = FromDetour(crowdAgent->npos);
  // Judged over the whole step, from previous to here, so a fast agent that passes its destination
  // between two updates still arrives.
  if (TryArrive(agent, agent.previous, here)) return;

  // A run starts within ApproachRadius but is given up only beyond 1.5 times that, so a small push
  // does not flip the agent between running and routing.
  if (agent.motion == Motion::Approaching) {
    if (!agent.goalIsDestination && (DistanceXZ(here, agent.goal) <= kArrivalSnap ||
                                     SegmentDistanceXZ(agent.previous, here, agent.goal) <= kArrivalSnap)) {
      // The nearest reachable point of a partial route: the walk is over.
      Park(agent, agent.goal, agent.goalRef);
      agent.routeEnded = true;
    } else if (DistanceXZ(here, agent.goal) > ApproachRadius(agent.params, dt) * 1.5f) {
      RequestRoute(agent);  // pushed far off the straight run
    }
    return;
  }

  switch (crowdAgent->targetState) {
    case DT_CROWDAGENT_TARGET_VALID:
      // A route that ends on another polygon than the destination's is as near as the mesh allows:
      // Partial.
      agent.status = crowdAgent->corridor.getLastPoly() == agent.destinationRef ? NavPathStatus::Complete
                                                                                  : NavPathStatus::Partial;
      break;
    case DT_CROWDAGENT_TARGET_REQUESTING:
    case DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE:
    case DT_CROWDAGENT_TARGET_WAITING_FOR_PATH:
      agent.status = NavPathStatus::Pending;
      return;
    default:
      agent.status = NavPathStatus::Failed;
      Park(agent, here, crowdAgent->corridor.getFirstPoly());
      // Keeps Refresh from requesting the same failing route again; a new destination or a warp
      // clears it.
      agent.routeEnded = true;
      return;
  }

  // DetourCrowd creeps towards the end of a route ever slower and may never quite reach it. Once
  // the goal is in plain sight and close, drive the agent straight there by velocity instead,
  // braking so that it lands on the goal.
  if (crowdAgent->ncorners < 1 || (crowdAgent->cornerFlags[0] & DT_STRAIGHTPATH_END) == 0) return;
  // For a partial route the goal is the corridor's own end. Reaching it sets routeEnded and not
  // arrived, so HasArrived stays false there.
  agent.goalIsDestination = agent.status == NavPathStatus::Complete;
  agent.goal = agent.goalIsDestination ? agent.destination : FromDetour(crowdAgent->corridor.getTarget());
  agent.goalRef = agent.goalIsDestination ? agent.destinationRef : crowdAgent->corridor.getLastPoly();
  if (DistanceXZ(here, agent.goal) <= ApproachRadius(agent.params, dt)) SetMotion(agent, Motion::Approaching);
}

void NavCrowd::Update(float dt) {
  // Written as a negation so that NaN is refused along with zero and negative steps; SteerApproach
  // divides by dt.
  if (!(dt > 0.0f)) return;
  for (Agent& agent : agents_) {
    if (!agent.used || agent.crowdIndex < 0 || agent.motion == Motion::Standing) continue;
    // Recorded before the step, as the start of the segment AfterStep tests for passing the goal.
    agent.previous = FromDetour(CrowdAgent(agent)->npos);
    if (agent.motion == Motion::Approaching) SteerApproach(agent, dt);
  }
  // Velocities requested above take effect in this step, so steering has to come before it.
  crowd_->update(dt, nullptr);
  for (Agent& agent : agents_) {
    if (!agent.used || agent.crowdIndex < 0 || agent.motion == Motion::Standing) continue;
    AfterStep(agent, dt);
  }
}

Vec3 NavCrowd::Position(NavAgentId id) const {
  const Agent* agent = Find(id);
  if (!agent) return {};
  const dtCrowdAgent* crowdAgent = CrowdAgent(*agent);
  return crowdAgent ? FromDetour(crowdAgent->npos) : agent->position;
}

// Standing agents report zero without asking Detour.
Vec3 NavCrowd::Velocity(NavAgentId id) const {
  const Agent* agent = Find(id);
  if (!agent || agent->motion == Motion::Standing) return {};
  const dtCrowdAgent* crowdAgent = CrowdAgent(*agent);
  return crowdAgent ? FromDetour(crowdAgent->vel) : Vec3{};
}

// Measured along the mesh on each call, not read from the crowd. An agent that arrived with a
// stopping distance still reports what separates it from the destination; one placed exactly on it
// reports 0.
float NavCrowd::RemainingDistance(NavAgentId id) const {
  const Agent* agent = Find(id);
  if (!agent || !agent->hasDestination) return 0.0f;
  if (agent->arrived && agent->params.stoppingDistance <= 0.0f) return 0.0f;
  const dtCrowdAgent* crowdAgent = CrowdAgent(*agent);
  const Vec3 here = crowdAgent ? FromDetour(crowdAgent->npos) : agent->position;
  const dtPolyRef ref = crowdAgent ? crowdAgent->corridor.getFirstPoly() : agent->positionRef;
  return mesh_.detour_->PathLength(ref, here, agent->destinationRef, agent->destination);
}

NavPathStatus NavCrowd::PathStatus(NavAgentId id) const {
  const Agent* agent = Find(id);
  if (!agent || !agent->hasDestination) return NavPathStatus::None;
  return agent->status;
}

// A partial route counts as a path, and so does the Complete status kept after arrival; a pending
// or failed one does not.
bool NavCrowd::HasPath(NavAgentId id) const {
  const NavPathStatus status = PathStatus(id);
  return status == NavPathStatus::Complete || status == NavPathStatus::Partial;
}

bool NavCrowd::PathPending(NavAgentId id) const { return PathStatus(id) == NavPathStatus::Pending; }

bool NavCrowd::HasArrived(NavAgentId id) const {
  const Agent* agent = Find(id);
  return agent && agent->arrived;
}

// Counts requests since the agent was added, including those made again after a push, a blocked
// run or a resume.
int NavCrowd::PathRequestCount(NavAgentId id) const {
  const Agent* agent = Find(id);
  return agent ? agent->pathRequests : 0;
}

}  // namespace engine
