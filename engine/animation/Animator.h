#pragma once
// Plays an animator graph on the nodes below its object: parameters set by code pick the state
// through the graph's transitions; the state's clip poses the keyed child nodes and calls its
// events. The AnimationSystem advances every enabled animator once a frame, after routines, in
// creation order; a disabled animator (or one on an inactive object) keeps its pose and its time.
//
// Parameters are addressed by name or by the id StringToHash(name) gives. A trigger stays set until
// a transition that tests it starts. The graph is bound to the nodes on first use (the rest pose of
// every keyed node is taken then); SetGraph, SetController and Rebind bind again.
//
// Every node that any clip of the graph keys belongs to the animator: each frame it writes the
// blended pose to all of them, their rest values where the playing clips do not key them. Key
// child nodes, not the nodes that components move themselves. Transitions are evaluated before the
// states advance, so a trigger set in an every-frame hook acts in the same frame. During a blend both
// states advance and fire their events; events fire after the pose is written, once per pass
// through their time (at most 8 passes of a looping clip in one frame).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorBinding.h"
#include "engine/animation/AnimatorGraph.h"
#include "engine/animation/AnimatorParameters.h"
#include "engine/object/Component.h"

namespace engine {

class Animator : public ComponentOf<Animator> {
 public:
  // Editor fields: a controller asset, or (when it is empty) the inline graph.
  Ref<AnimatorGraphAsset> controller;
  AnimatorGraph graph;
  float speed = 1.0f;  // multiplies every state's speed

  Animator() = default;
  // A copy (a cloned object) binds again to its own nodes.
  Animator(const Animator& o) : ComponentOf<Animator>(o), controller(o.controller), graph(o.graph), speed(o.speed) {}

  static constexpr int StringToHash(std::string_view name) { return ParameterId(name); }

  void SetTrigger(std::string_view name);
  void SetTrigger(int id);
  void ResetTrigger(std::string_view name);
  void ResetTrigger(int id);
  // Whether a trigger is set and waiting for a transition.
  bool GetTrigger(std::string_view name);
  bool GetTrigger(int id);
  void SetBool(std::string_view name, bool value);
  void SetBool(int id, bool value);
  bool GetBool(std::string_view name);
  bool GetBool(int id);
  void SetFloat(std::string_view name, float value);
  void SetFloat(int id, float value);
  float GetFloat(std::string_view name);
  float GetFloat(int id);
  void SetInteger(std::string_view name, int value);
  void SetInteger(int id, int value);
  int GetInteger(std::string_view name);
  int GetInteger(int id);
  bool HasParameter(std::string_view name);

  // Replace what plays (bound again before the next advance; parameters return to their defaults).
  void SetGraph(AnimatorGraph g);
  void SetController(AnimatorGraphAsset* c);
  void Rebind() { bound_ = false; }
  // Binds now if not bound yet. Scene loads call it, so that a level's first frame binds nothing.
  void BindIfUnbound() { EnsureBound(); }

  // Jumps to a state at once (no blend), at a normalised time. An unknown name warns.
  void Play(std::string_view state, float normalizedTime = 0.0f);

  // The state playing; during a transition, the state being left.
  std::string_view CurrentStateName();
  // The state being blended to; empty outside a transition.
  std::string_view NextStateName();
  bool IsInTransition();
  // Time in the current state divided by its clip's length: each pass of a looping state adds 1,
  // and it keeps growing after the end of a state that does not loop.
  float NormalizedTime();
  bool IsInState(std::string_view state) { return CurrentStateName() == state; }

  // One step of dt game seconds; the AnimationSystem calls it.
  void Advance(float dt);

  // Editor event lists: "SetTrigger" and "ResetTrigger" with the parameter name as argument.
  void SetTriggerByName(std::string name) { SetTrigger(std::string_view(name)); }
  void ResetTriggerByName(std::string name) { ResetTrigger(std::string_view(name)); }

  void OnCreate() override;
  void OnDestroy() override;

 private:
  struct Condition {
    int param = -1;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;
  };
  struct Transition {
    int from = -1;  // -1: any state
    int to = 0;
    std::vector<Condition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;
    float duration = 0.0f;
    bool canTransitionToSelf = false;
  };
  struct State {
    const AnimatorState* def = nullptr;
    int clip = -1;
    int speedParam = -1;
  };
  struct Playback {
    int state = -1;
    double time = 0.0;
    double previousNormalized = 0.0;
    double normalized = 0.0;
    bool fresh = true;  // not advanced yet: events at its start time are still due
  };

  bool EnsureBound();
  int Param(int id, AnimatorParameterType type, std::string_view name);
  void BindNow();
  void ApplyPendingChange();
  const AnimatorGraph& ActiveGraph() const;
  float ClipLength(int state) const;
  float StateSpeed(int state) const;
  void Enter(Playback& p, int state, float normalizedTime);
  bool ConditionsHold(const Transition& t) const;
  bool ExitTimeReached(const Transition& t, const Playback& p) const;
  void EvaluateTransitions();
  void StartTransition(const Transition& t);
  void AdvancePlayback(Playback& p, float dt);
  void CollectEvents(const Playback& p, double from, double to, bool inclusiveStart);
  float ClipTime(const Playback& p) const;
  std::string OwnerName() const;

  // Runtime state; never copied with the component.
  AnimatorParameters params_;
  AnimatorBinding binding_;
  std::vector<State> states_;
  std::vector<Transition> transitions_;
  Playback current_;
  Playback next_;
  bool inTransition_ = false;
  bool currentFrozen_ = false;  // an interrupted blend: the source is the pose it showed
  float transitionElapsed_ = 0.0f;
  float transitionDuration_ = 0.0f;
  Pose poseA_, poseB_, out_, frozen_;
  std::vector<const std::vector<Callback<>>*> dueEvents_;
  size_t boundComponentCount_ = 0;
  bool bound_ = false;
  bool busy_ = false;
  std::optional<AnimatorGraph> pendingGraph_;
  std::optional<Ref<AnimatorGraphAsset>> pendingController_;
};

}  // namespace engine
