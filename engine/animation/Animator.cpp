/*
 * Runs a state machine over animation clips and writes the resulting pose to scene nodes. BindNow
 * turns the active graph into states and transitions that refer to each other by index and hands
 * the clips to the binding; parameter and state calls go through EnsureBound first, so a changed
 * graph is bound before it is used. Advance picks a transition, moves one or two playbacks,
 * samples and blends their poses, writes the nodes and last calls the events collected on the way.
 * While busy_ is set, graph changes and binding wait, because the due events point into the
 * binding.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace {

// A frame that jumps over many passes of a looping clip fires each event at most this often.
constexpr int kMaxEventPassesPerFrame = 8;

// Gives -1 when no state has the name. With duplicate names the first one wins, so later states of
// that name cannot be reached by name.
int FindState(const std::vector<AnimatorState>& states, std::string_view name) {
  for (size_t i = 0; i < states.size(); ++i) {
    if (states[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

// ---- binding ----

const AnimatorGraph& Animator::ActiveGraph() const {
  // A controller asset takes precedence over the inline graph, so SetGraph changes what plays only
  // while no controller is set.
  if (const AnimatorGraphAsset* c = controller.Get()) return *c;
  return graph;
}

std::string Animator::OwnerName() const { return "'" + Object().Name() + "'"; }

// Takes over changes that event receivers asked for during Advance. It does nothing while busy,
// and since each setter overwrites its pending value, the last request of a kind wins.
void Animator::ApplyPendingChange() {
  if (busy_) return;
  if (pendingGraph_) {
    graph = std::move(*pendingGraph_);
    pendingGraph_.reset();
    bound_ = false;
  }
  if (pendingController_) {
    controller = *pendingController_;
    pendingController_.reset();
    bound_ = false;
  }
}

bool Animator::EnsureBound() {
  ApplyPendingChange();
  if (!bound_ && !busy_) BindNow();
  // A graph without states still counts as bound, but the result is false: there is no current
  // state to advance or sample.
  return bound_ && !states_.empty();
}

void Animator::BindNow() {
  const AnimatorGraph& g = ActiveGraph();
  const std::string owner = OwnerName();
  // Parameters come first: states add their speed parameters to this set, and the transitions
  // below store indices into it.
  params_.Reset(g.parameters, owner);

  std::vector<const AnimationClipData*> clips;
  states_.clear();
  for (const AnimatorState& def : g.states) {
    State s;
    s.def = &def;
    const AnimationClipData* data = def.clip.Get();
    if (!data && !def.inlineClip.IsEmpty()) data = &def.inlineClip;
    if (data) {
      // States that share clip data share one bound clip. The index is taken before push_back,
      // which may invalidate the iterator; for a new clip, end minus begin is the index it is
      // about to get.
      auto it = std::find(clips.begin(), clips.end(), data);
      s.clip = static_cast<int>(it - clips.begin());
      if (it == clips.end()) clips.push_back(data);
    }
    if (!def.speedParameter.empty()) {
      AnimatorParameter p;
      p.name = def.speedParameter;
      p.type = AnimatorParameterType::Float;
      // 1 is the neutral factor in StateSpeed, so a speed parameter nobody has set leaves the
      // state's speed as it is.
      p.defaultFloat = 1.0f;
      params_.Declare(p);
      s.speedParam = params_.Require(ParameterId(def.speedParameter), AnimatorParameterType::Float, def.speedParameter);
    }
    states_.push_back(s);
  }

  transitions_.clear();
  for (const AnimatorTransition& def : g.transitions) {
    Transition t;
    t.to = FindState(g.states, def.to);
    t.from = def.anyState ? -1 : FindState(g.states, def.from);
    // A from of -1 is legitimate for an any-state transition but means a failed lookup for the
    // others, hence the test of anyState.
    if (t.to < 0 || (!def.anyState && t.from < 0)) {
      Log::Warning("Animator on " + owner + ": transition " +
                   (def.anyState ? std::string("from any state") : def.from) + " -> " + def.to +
                   " names a state that does not exist");
      continue;
    }
    bool ok = true;
    for (const AnimatorCondition& c : def.conditions) {
      const int index = params_.IndexOf(ParameterId(c.parameter));
      if (index < 0) {
        Log::Warning("Animator on " + owner + ": transition to " + def.to + " tests parameter '" + c.parameter +
                     "' that does not exist");
        // One unknown parameter drops the whole transition. Dropping just the condition would let
        // the transition start more easily than the graph says.
        ok = false;
        break;
      }
      t.conditions.push_back({index, c.mode, c.threshold});
    }
    if (!ok) continue;
    t.hasExitTime = def.hasExitTime;
    t.exitTime = def.exitTime;
    t.duration = def.duration;
    t.canTransitionToSelf = def.canTransitionToSelf;
    transitions_.push_back(std::move(t));
  }

  // The binding must know its clips before receivers can be attached to their events, and its
  // slots before the poses can be sized to match them.
  binding_.Bind(clips, Node(), owner);
  binding_.BindEventReceivers(Object(), owner);
  boundComponentCount_ = Object().Components().size();
  for (Pose* p : {&poseA_, &poseB_, &out_, &frozen_}) binding_.Prepare(*p);
  dueEvents_.clear();
  // Room for four passes of every event plus 8, so 3 events reserve 20 entries. Ordinary frames
  // then need no allocation, and a busier frame just grows the list.
  dueEvents_.reserve(static_cast<size_t>(binding_.TotalEventCount()) * 4 + 8);

  inTransition_ = false;
  currentFrozen_ = false;
  next_ = {};
  current_ = {};
  if (!states_.empty()) {
    // An empty default name means the first state, and so does an unknown one, after a warning.
    int start = g.defaultState.empty() ? 0 : FindState(g.states, g.defaultState);
    if (start < 0) {
      Log::Warning("Animator on " + owner + ": default state '" + g.defaultState + "' does not exist");
      start = 0;
    }
    Enter(current_, start, 0.0f);
  }
  bound_ = true;
}

void Animator::SetGraph(AnimatorGraph g) {
  // During Advance the states and due events still point into the current graph, so the new one is
  // parked until the next EnsureBound outside the pass.
  if (busy_) {
    pendingGraph_ = std::move(g);
    return;
  }
  graph = std::move(g);
  bound_ = false;
}

void Animator::SetController(AnimatorGraphAsset* c) {
  if (busy_) {
    pendingController_ = Ref<AnimatorGraphAsset>(c);
    return;
  }
  controller = c;
  bound_ = false;
}

// ---- parameters ----

int Animator::Param(int id, AnimatorParameterType type, std::string_view name) {
  // Binding has to come before the lookup: BindNow resets the parameters, so a value stored
  // earlier would be lost. Callers treat a negative index as not found; setters then do nothing
  // and getters return false or zero.
  EnsureBound();
  return params_.Require(id, type, name);
}

void Animator::SetTrigger(std::string_view name) {
  const int index = Param(ParameterId(name), AnimatorParameterType::Trigger, name);
  if (index >= 0) params_.At(index).b = true;
}

void Animator::SetTrigger(int id) {
  const int index = Param(id, AnimatorParameterType::Trigger, "");
  if (index >= 0) params_.At(index).b = true;
}

void Animator::ResetTrigger(std::string_view name) {
  const int index = Param(ParameterId(name), AnimatorParameterType::Trigger, name);
  if (index >= 0) params_.At(index).b = false;
}

void Animator::ResetTrigger(int id) {
  const int index = Param(id, AnimatorParameterType::Trigger, "");
  if (index >= 0) params_.At(index).b = false;
}

bool Animator::GetTrigger(std::string_view name) {
  const int index = Param(ParameterId(name), AnimatorParameterType::Trigger, name);
  return index >= 0 && params_.At(index).b;
}

bool Animator::GetTrigger(int id) {
  const int index = Param(id, AnimatorParameterType::Trigger, "");
  return index >= 0 && params_.At(index).b;
}

void Animator::SetBool(std::string_view name, bool value) {
  const int index = Param(ParameterId(name), AnimatorParameterType::Bool, name);
  if (index >= 0) params_.At(index).b = value;
}

void Animator::SetBool(int id, bool value) {
  const int index = Param(id, AnimatorParameterType::Bool, "");
  if (index >= 0) params_.At(index).b = value;
}

bool Animator::GetBool(std::string_view name) {
  const int index = Param(ParameterId(name), AnimatorParameterType::Bool, name);
  return index >= 0 && params_.At(index).b;
}

bool Animator::GetBool(int id) {
  const int index = Param(id, AnimatorParameterType::Bool, "");
  return index >= 0 && params_.At(index).b;
}

void Animator::SetFloat(std::string_view name, float value) {
  const int index = Param(ParameterId(name), AnimatorParameterType::Float, name);
  if (index >= 0) params_.At(index).f = value;
}

void Animator::SetFloat(int id, float value) {
  const int index = Param(id, AnimatorParameterType::Float, "");
  if (index >= 0) params_.At(index).f = value;
}

float Animator::GetFloat(std::string_view name) {
  const int index = Param(ParameterId(name), AnimatorParameterType::Float, name);
  return index >= 0 ? params_.At(index).f : 0.0f;
}

float Animator::GetFloat(int id) {
  const int index = Param(id, AnimatorParameterType::Float, "");
  return index >= 0 ? params_.At(index).f : 0.0f;
}

void Animator::SetInteger(std::string_view name, int value) {
  const int index = Param(ParameterId(name), AnimatorParameterType::Int, name);
  if (index >= 0) params_.At(index).i = value;
}

void Animator::SetInteger(int id, int value) {
  const int index = Param(id, AnimatorParameterType::Int, "");
  if (index >= 0) params_.At(index).i = value;
}

int Animator::GetInteger(std::string_view name) {
  const int index = Param(ParameterId(name), AnimatorParameterType::Int, name);
  return index >= 0 ? params_.At(index).i : 0;
}

int Animator::GetInteger(int id) {
  const int index = Param(id, AnimatorParameterType::Int, "");
  return index >= 0 ? params_.At(index).i : 0;
}

bool Animator::HasParameter(std::string_view name) {
  EnsureBound();
  // Looks at the id alone, so a parameter of any type counts, and a missing one is simply false.
  return params_.IndexOf(ParameterId(name)) >= 0;
}

// ---- states ----

float Animator::ClipLength(int state) const {
  const int clip = states_[static_cast<size_t>(state)].clip;
  // A state without a clip acts as if it were one second long, which keeps normalised time and
  // exit times meaningful for it.
  return clip >= 0 ? binding_.ClipAt(clip).length : 1.0f;
}

float Animator::StateSpeed(int state) const {
  const State& s = states_[static_cast<size_t>(state)];
  const float factor = s.speedParam >= 0 ? params_.At(s.speedParam).f : 1.0f;
  // The three factors multiply: a state speed of 1.5, a parameter of 2 and an animator speed of
  // 0.5 give 1.5. A negative product plays backwards.
  return s.def->speed * factor * speed;
}

void Animator::Enter(Playback& p, int state, float normalizedTime) {
  p.state = state;
  // Time is kept in clip seconds: entering a 2 second clip at 0.5 starts at 1.0. Both normalised
  // times start equal, so no exit time counts as passed yet, and fresh lets an event exactly at
  // the start fire.
  p.time = static_cast<double>(normalizedTime) * ClipLength(state);
  p.normalized = normalizedTime;
  p.previousNormalized = normalizedTime;
  p.fresh = true;
}

void Animator::Play(std::string_view state, float normalizedTime) {
  EnsureBound();
  const int index = FindState(ActiveGraph().states, state);
  // states_ has the same order as the graph's states, so one index serves both. The range check
  // covers a graph that has gained states since it was bound.
  if (index < 0 || static_cast<size_t>(index) >= states_.size()) {
    Log::Warning("Animator on " + OwnerName() + ": state '" + std::string(state) + "' does not exist");
    return;
  }
  // Leaves any blend at once, including a frozen one. Parameters and set triggers stay as they
  // are.
  Enter(current_, index, normalizedTime);
  inTransition_ = false;
  currentFrozen_ = false;
}

std::string_view Animator::CurrentStateName() {
  EnsureBound();
  return current_.state >= 0 ? std::string_view(states_[static_cast<size_t>(current_.state)].def->name)
                             : std::string_view();
}

std::string_view Animator::NextStateName() {
  EnsureBound();
  return inTransition_ ? std::string_view(states_[static_cast<size_t>(next_.state)].def->name) : std::string_view();
}

bool Animator::IsInTransition() {
  EnsureBound();
  return inTransition_;
}

float Animator::NormalizedTime() {
  EnsureBound();
  return static_cast<float>(current_.normalized);
}

// ---- transitions ----

bool Animator::ConditionsHold(const Transition& t) const {
  // All conditions must hold, and an empty list holds, leaving the decision to the exit time. A
  // mode that does not fit the parameter's type, such as Greater on a Bool, never holds.
  for (const Condition& c : t.conditions) {
    const AnimatorParameters::Value& v = params_.At(c.param);
    bool holds = false;
    switch (v.type) {
      case AnimatorParameterType::Trigger:
      case AnimatorParameterType::Bool:
        holds = c.mode == AnimatorConditionMode::If ? v.b : (c.mode == AnimatorConditionMode::IfNot && !v.b);
        break;
      case AnimatorParameterType::Float:
      case AnimatorParameterType::Int: {
        // Integers are compared as floats with the threshold, and Equals and NotEqual are exact,
        // with no tolerance.
        const float x = v.type == AnimatorParameterType::Float ? v.f : static_cast<float>(v.i);
        switch (c.mode) {
          case AnimatorConditionMode::Greater: holds = x > c.threshold; break;
          case AnimatorConditionMode::Less: holds = x < c.threshold; break;
          case AnimatorConditionMode::Equals: holds = x == c.threshold; break;
          case AnimatorConditionMode::NotEqual: holds = x != c.threshold; break;
          default: holds = false; break;
        }
        break;
      }
    }
    if (!holds) return false;
  }
  return true;
}

bool Animator::ExitTimeReached(const Transition& t, const Playback& p) const {
  if (!t.hasExitTime) return true;
  const double e = t.exitTime;
  const double now = p.normalized;
  const double before = p.previousNormalized;
  // A state that does not loop keeps its exit open once the time is reached, so conditions may
  // become true later. The small tolerance absorbs rounding just below the exit time.
  if (!states_[static_cast<size_t>(p.state)].def->loop) return now >= e - 1e-6;
  // For a loop, an exit time of 1 or more is a single point on the growing time: with 2.5, only
  // the step that crosses 2.5 qualifies, not later passes.
  if (e >= 1.0) return before < e && e <= now;
  // A looping state reaches a fractional exit time once per pass.
  const double k = std::floor(now - e);
  // k + e is the latest exit point not after now. With e 0.75 and a step from 1.6 to 1.8, k is 1
  // and 1.75 lies inside the step; for the next step, from 1.8 to 2.0, it is already behind. A
  // negative k means the first one is still ahead.
  return k >= 0.0 && k + e > before;
}

// Starts at most one transition per frame. Any-state transitions are tried first, in graph order,
// and can also interrupt a blend; those from a given state are tried only outside a blend. Exit
// times are tested against the step made by the previous advance.
void Animator::EvaluateTransitions() {
  const Playback& active = inTransition_ ? next_ : current_;
  for (int pass = 0; pass < 2; ++pass) {
    if (pass == 1 && inTransition_) return;
    for (const Transition& t : transitions_) {
      if (pass == 0 ? t.from != -1 : t.from != current_.state) continue;
      // During a blend the active state is the target, so without this check an any-state
      // transition whose conditions stay true would restart its own blend every frame.
      if (t.from == -1 && t.to == active.state && !t.canTransitionToSelf) continue;
      if (!ExitTimeReached(t, active) || !ConditionsHold(t)) continue;
      StartTransition(t);
      return;
    }
  }
}

void Animator::StartTransition(const Transition& t) {
  // Triggers are used up only here, so one that was tested while another condition failed stays
  // set for later frames.
  for (const Condition& c : t.conditions) {
    AnimatorParameters::Value& v = params_.At(c.param);
    if (v.type == AnimatorParameterType::Trigger) v.b = false;
  }
  if (t.duration <= 0.0f) {
    Enter(current_, t.to, 0.0f);
    inTransition_ = false;
    currentFrozen_ = false;
    return;
  }
  if (inTransition_) {
    // Interrupted: blend on from the pose shown last frame.
    frozen_.vectors = out_.vectors;
    frozen_.rotations = out_.rotations;
    current_ = next_;
    currentFrozen_ = true;
  }
  Enter(next_, t.to, 0.0f);
  inTransition_ = true;
  transitionElapsed_ = 0.0f;
  transitionDuration_ = t.duration;
}

// ---- advancing ----

float Animator::ClipTime(const Playback& p) const {
  const double length = ClipLength(p.state);
  if (states_[static_cast<size_t>(p.state)].def->loop) {
    // Playback time is never wrapped, so it is folded into the clip here. fmod keeps the sign:
    // with length 2, a time of -0.5 gives -0.5 and becomes 1.5.
    double t = std::fmod(p.time, length);
    if (t < 0.0) t += length;
    return static_cast<float>(t);
  }
  return static_cast<float>(std::clamp(p.time, 0.0, length));
}

void Animator::CollectEvents(const Playback& p, double from, double to, bool inclusiveStart) {
  const int clip = states_[static_cast<size_t>(p.state)].clip;
  if (clip < 0) return;
  const AnimatorBinding::Clip& c = binding_.ClipAt(clip);
  if (c.events.empty()) return;
  const bool forward = to >= from;
  const double lo = std::min(from, to), hi = std::max(from, to);
  const bool loop = states_[static_cast<size_t>(p.state)].def->loop;
  auto inRange = [&](double x) {
    // The start is left out and the end included, so an event exactly on a frame boundary fires in
    // one frame, not in both. Playing backwards mirrors this.
    if (forward) return (inclusiveStart ? x >= lo : x > lo) && x <= hi;
    return x >= lo && x < hi;
  };
  for (const AnimatorBinding::Event& ev : c.events) {
    if (!loop) {
      if (inRange(ev.time)) dueEvents_.push_back(&ev.receivers);
      continue;
    }
    const double length = c.length;
    int passes = 0;
    // Starts at the last occurrence at or before lo and steps one pass at a time. With length 2,
    // an event at 0.5 and a step from 1.9 to 2.6, k 0 gives 0.5, outside the range, k 1 gives 2.5,
    // which fires, and k 2 gives 4.5, which ends the loop.
    for (double k = std::floor((lo - ev.time) / length); passes < kMaxEventPassesPerFrame; k += 1.0) {
      const double x = ev.time + k * length;
      if (x > hi) break;
      if (inRange(x)) {
        dueEvents_.push_back(&ev.receivers);
        ++passes;
      }
    }
  }
}

void Animator::AdvancePlayback(Playback& p, float dt) {
  if (p.state < 0) return;
  const double before = p.time;
  p.time += static_cast<double>(dt) * StateSpeed(p.state);
  // The old value must be saved before the new one is computed; ExitTimeReached needs both ends of
  // the step.
  p.previousNormalized = p.normalized;
  p.normalized = p.time / ClipLength(p.state);
  CollectEvents(p, before, p.time, p.fresh);
  p.fresh = false;
}

void Animator::Advance(float dt) {
  if (!EnsureBound()) return;
  // Receivers are looked up again when the number of components changes. This comes before any due
  // event is collected, since it refills the receiver lists in place.
  if (Object().Components().size() != boundComponentCount_) {
    binding_.BindEventReceivers(Object(), OwnerName());
    boundComponentCount_ = Object().Components().size();
  }
  busy_ = true;
  dueEvents_.clear();
  EvaluateTransitions();
  if (!currentFrozen_) AdvancePlayback(current_, dt);
  if (inTransition_) {
    AdvancePlayback(next_, dt);
    transitionElapsed_ += dt;
    // With a duration of 0.25 and steps of 0.1 the weights are 0.4 and 0.8, and the third step
    // ends the blend. The target keeps its time and its fresh flag, so it neither jumps nor
    // repeats events.
    if (transitionElapsed_ >= transitionDuration_) {
      current_ = next_;
      inTransition_ = false;
      currentFrozen_ = false;
    }
  }
  const auto clipOf = [this](const Playback& p) { return states_[static_cast<size_t>(p.state)].clip; };
  if (inTransition_) {
    if (!currentFrozen_) binding_.Sample(clipOf(current_), ClipTime(current_), poseA_);
    binding_.Sample(clipOf(next_), ClipTime(next_), poseB_);
    AnimatorBinding::Blend(currentFrozen_ ? frozen_ : poseA_, poseB_, transitionElapsed_ / transitionDuration_, out_);
  } else {
    binding_.Sample(clipOf(current_), ClipTime(current_), out_);
  }
  binding_.Write(out_);
  // Receivers may set parameters or change the graph (deferred while busy); the lists stay valid.
  for (const std::vector<Callback<>>* receivers : dueEvents_) {
    for (const Callback<>& cb : *receivers) {
      // A throwing receiver is logged and the remaining ones still run.
      try {
        cb();
      } catch (const std::exception& e) {
        Log::Error("Exception in an animation event on " + OwnerName() + ": " + e.what());
      }
    }
  }
  busy_ = false;
}

void Animator::OnCreate() { AnimationSystem::Of(GetEngine()).AddAnimator(*this); }

void Animator::OnDestroy() {
  // Asks for an existing system instead of calling Of, which would install one just to remove this
  // animator from it.
  if (auto* system = GetEngine().Service<AnimationSystem>()) system->RemoveAnimator(*this);
}

const RegisterComponent<Animator> kAnimatorType{"Animator", [](auto& t) {
  t.Field("controller", &Animator::controller, "Animator graph asset to play; when empty, the inline graph plays");
  t.Field("graph", &Animator::graph, "Inline graph, played when no controller asset is set");
  t.Field("speed", &Animator::speed, "Multiplies every state's speed");
  // The ByName methods are registered because SetTrigger and ResetTrigger are overloaded, and
  // their plain addresses would be ambiguous here.
  t.Method("SetTrigger", &Animator::SetTriggerByName);
  t.Method("ResetTrigger", &Animator::ResetTriggerByName);
}};

}  // namespace engine
