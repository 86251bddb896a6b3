/*
 * Connects a scene object to its agent in the navigation system's crowd. The component remembers
 * the wanted destination and stop state itself, because the crowd may not exist yet or may have no
 * place for the agent; Join() replays them once it does. Calls that reach the crowd need both a
 * crowd and a non-null id, and otherwise fall back to the remembered state or a neutral value.
 */
#include "engine/navigation/NavAgent.h"

#include "engine/core/Engine.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace {
const RegisterComponent<NavAgent> kNavAgentType{"NavAgent", [](auto& t) {
  t.Field("speed", &NavAgent::speed, "Top speed, world units per second");
  t.Field("acceleration", &NavAgent::acceleration, "Acceleration and braking, units per second squared");
  t.Field("radius", &NavAgent::radius, "The agent's radius, world units");
  t.Field("height", &NavAgent::height,
      "The agent's height, world units; a destination more than half of it above or below is not reached");
  t.Field("stoppingDistance", &NavAgent::stoppingDistance,
      "Stop this far short of the destination, world units (0: at it)");
  t.Field("obstacleAvoidance", &NavAgent::obstacleAvoidance, "Steer around other agents");
}};
}  // namespace

NavigationSystem* NavAgent::System() const { return NavigationSystem::Of(GetEngine()); }

NavAgentParams NavAgent::Params() const {
  NavAgentParams p;
  p.radius = radius;
  p.height = height;
  p.speed = speed;
  p.acceleration = acceleration;
  p.stoppingDistance = stoppingDistance;
  p.avoidance = obstacleAvoidance;
  return p;
}

// Leaves the id null when there is no crowd or it refuses the agent, for instance with no mesh
// near the node; the remembered wishes stay for another try.
void NavAgent::Join() {
  NavigationSystem* s = System();
  NavCrowd* crowd = s ? s->Crowd() : nullptr;
  if (!crowd) return;
  id_ = crowd->AddAgent(Node().Position(), Params());
  if (id_.IsNull()) return;
  // Stop goes first so that a stopped agent does not have a route requested and dropped at once.
  if (wantsStopped_) crowd->Stop(id_);
  if (wantsDestination_) crowd->SetDestination(id_, wantedDestination_);
}

void NavAgent::OnEnable() {
  NavigationSystem* s = System();
  if (!s) return;
  // Registered even without a crowd, so the system knows the agent when the mesh arrives.
  s->AddAgent(*this);
  NavCrowd* crowd = s->Crowd();
  if (!crowd) return;  // joins when the scene's mesh is built
  // The id is checked against the crowd too: a handle from an earlier crowd or a removed agent
  // must lead to a fresh join.
  if (!id_.IsNull() && crowd->Contains(id_)) {
    // The node may have moved while inactive. Warping before enabling lets the agent re-enter at
    // the new place instead of where it left.
    crowd->Warp(id_, Node().Position());
    crowd->SetEnabled(id_, true);
  } else {
    Join();
  }
}

void NavAgent::OnDisable() {
  NavigationSystem* s = System();
  NavCrowd* crowd = s ? s->Crowd() : nullptr;
  // Out of the crowd while inactive: nobody steers around an agent that is not there.
  if (crowd && !id_.IsNull()) crowd->SetEnabled(id_, false);
}

void NavAgent::OnDestroy() {
  if (NavigationSystem* s = System()) s->RemoveAgent(*this);
}

// False also means the agent is not in a crowd yet. The wish is recorded in either case, so Join()
// can apply it later, and HasDestination() reports the wish, not the crowd's acceptance.
bool NavAgent::SetDestination(Vec3 destination) {
  wantsDestination_ = true;
  wantedDestination_ = destination;
  NavigationSystem* s = System();
  NavCrowd* crowd = s ? s->Crowd() : nullptr;
  if (!crowd || id_.IsNull()) return false;
  return crowd->SetDestination(id_, destination);
}

// In the crowd this is the point snapped to the mesh, which can differ from the one passed to
// SetDestination; before joining it is the raw wish, or the node's position when there is none.
Vec3 NavAgent::Destination() const {
  NavigationSystem* s = System();
  NavCrowd* crowd = s ? s->Crowd() : nullptr;
  if (!crowd || id_.IsNull()) return wantsDestination_ ? wantedDestination_ : Node().Position();
  return crowd->Destination(id_);
}

bool NavAgent::HasDestination() const { return wantsDestination_; }

void NavAgent::Stop() {
  wantsStopped_ = true;
  NavigationSystem* s = System();
  if (NavCrowd* crowd = s ? s->Crowd() : nullptr; crowd && !id_.IsNull()) crowd->Stop(id_);
}

void NavAgent::Resume() {
  wantsStopped_ = false;
  NavigationSystem* s = System();
  if (NavCrowd* crowd = s ? s->Crowd() : nullptr; crowd && !id_.IsNull()) crowd->Resume(id_);
}

bool NavAgent::IsStopped() const { return wantsStopped_; }

// The node moves even when the result is false, which tells that the crowd's agent did not follow.
bool NavAgent::Warp(Vec3 position) {
  Node().SetPosition(position);
  NavigationSystem* s = System();
  NavCrowd* crowd = s ? s->Crowd() : nullptr;
  if (!crowd || id_.IsNull()) return false;
  return crowd->Warp(id_, position);
}

// Updates the field, for a later join, and the live agent; assigning the field alone does not call
// the crowd.
void NavAgent::SetSpeed(float s) {
  speed = s;
  NavigationSystem* sys = System();
  if (NavCrowd* crowd = sys ? sys->Crowd() : nullptr; crowd && !id_.IsNull()) crowd->SetSpeed(id_, s);
}

// 0 also stands for not being in a crowd, so test HasArrived() to tell that from arrival.
float NavAgent::RemainingDistance() const {
  NavigationSystem* s = System();
  NavCrowd* crowd = s ? s->Crowd() : nullptr;
  return crowd && !id_.IsNull() ? crowd->RemainingDistance(id_) : 0.0f;
}

bool NavAgent::HasPath() const {
  NavigationSystem* s = System();
  NavCrowd* crowd = s ? s->Crowd() : nullptr;
  return crowd && !id_.IsNull() && crowd->HasPath(id_);
}

bool NavAgent::HasArrived() const {
  NavigationSystem* s = System();
  NavCrowd* crowd = s ? s->Crowd() : nullptr;
  return crowd && !id_.IsNull() && crowd->HasArrived(id_);
}

Vec3 NavAgent::Velocity() const {
  NavigationSystem* s = System();
  NavCrowd* crowd = s ? s->Crowd() : nullptr;
  return crowd && !id_.IsNull() ? crowd->Velocity(id_) : Vec3{};
}

bool NavAgent::IsOnNavMesh() const {
  NavigationSystem* s = System();
  NavCrowd* crowd = s ? s->Crowd() : nullptr;
  return crowd && !id_.IsNull() && crowd->Contains(id_);
}

}  // namespace engine
