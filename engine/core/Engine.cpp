#include "engine/core/Engine.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/log/Log.h"
#include "engine/object/ReferenceMap.h"

namespace engine {
namespace {

Engine* g_current = nullptr;

// By index: a system may be created while the systems run (the first animator of a scene made in
// the middle of a frame makes the animation system), which would move the vector under an iterator.
template <class F>
void EachSystem(const std::vector<EngineSystem*>& systems, F&& f) {
  for (std::size_t i = 0; i < systems.size(); ++i) f(*systems[i]);
}

}  // namespace

Engine::Engine(EngineOptions options) : options_(std::move(options)) {
  if (!options_.clock) options_.clock = std::make_unique<HeadlessClock>();
  previous_ = g_current;
  g_current = this;
  routines_.SetErrorSink([this](Component* owner, const char* what) {
    if (owner) {
      ReportHookError(owner, "routine", what);
    } else {
      Log::Error(std::string("Exception in an engine routine: ") + what);
    }
  });
  detail::CurrentWaitClock() = {};
  // Room for the destroys of a frame of play before the first scene load sizes the lists.
  constexpr size_t kDestroyRoom = 32;
  pendingDestroyObjects_.reserve(kDestroyRoom);
  pendingDestroyComponents_.reserve(kDestroyRoom);
  destroyingObjects_.reserve(kDestroyRoom);
  destroyingComponents_.reserve(kDestroyRoom);
}

Engine::~Engine() {
  // Components see their destroyed hooks as on a scene unload; survivors too.
  for (auto& o : objects_) {
    if (!o->IsDestroyPending()) Destroy(*o);
  }
  // Runs before the services are released, so destroyed hooks can still reach them.
  ProcessDestroys();
  objects_.clear();
  // Dropping the map's references first leaves serviceOrder_ as the holder, so popping from its
  // back releases the newest service first.
  services_.clear();
  while (!serviceOrder_.empty()) serviceOrder_.pop_back();
  if (g_current == this) g_current = previous_;
}

Engine* Engine::Current() { return g_current; }

// The frame iterates systems_ directly, so adding or removing a system from inside a system
// callback would invalidate the running loop.
void Engine::AddSystem(EngineSystem& system) { systems_.push_back(&system); }

void Engine::RemoveSystem(EngineSystem& system) {
  systems_.erase(std::remove(systems_.begin(), systems_.end(), &system), systems_.end());
}

void Engine::ReportHookError(Component* c, const char* hook, const char* what) {
  std::string where = c ? c->Object().Name() + "." + c->TypeName() : std::string("?");
  Log::Error("Exception in " + where + " " + hook + ": " + what);
}

// ---- objects and components ----

void Engine::Register(std::unique_ptr<SceneObject> object, SceneNode* parent) {
  SceneObject& o = *object;
  // A nonzero buildingScene_ wins over the active scene, so objects made while a scene is being
  // built belong to that scene.
  o.scene_ = buildingScene_ != 0 ? buildingScene_ : scenes_.ActiveScene().id;
  objects_.push_back(std::move(object));
  if (parent) o.node_.SetParent(parent, false);
}

// The object gets a batch of its own. With no batch open, EndBatch brings the depth from 1 to 0
// and activates it at once; inside an outer batch the depth only falls from 2 to 1 and the object
// waits.
SceneObject& Engine::CreateObject(std::string name, SceneNode* parent) {
  auto object = std::make_unique<SceneObject>(*this, std::move(name));
  SceneObject& o = *object;
  Register(std::move(object), parent);
  BeginBatch();
  batch_.push_back(&o);
  EndBatch();
  return o;
}

// Records the component's index in each list it joins, so Unlist can clear the slots without a
// search. Bit h of FrameHooks selects list h: a mask of 5 (binary 101) joins lists 0 and 2, the
// fixed-step and late-update hooks. The mask must be the same when Unlist reads it again.
void Engine::ComponentAttached(Component& c) {
  c.order_ = static_cast<uint32_t>(components_.size());
  components_.push_back(&c);
  const uint32_t hooks = c.FrameHooks();
  for (int h = 0; h < kFrameHookCount; ++h) {
    if (hooks & (1u << h)) {
      c.hookSlot_[h] = static_cast<uint32_t>(hookLists_[h].size());
      hookLists_[h].push_back(&c);
    }
  }
  // Components added to a live object start at once; in a batch they start with it.
  if (c.object_->registered_ && c.object_->ActiveInHierarchy()) ActivateComponent(c);
}

void Engine::WatchedObjectChanged(SceneObject& object) {
  EachSystem(systems_, [&](EngineSystem& s) { s.WatchedObjectChanged(object); });
}

// Can be called repeatedly: created_, enableNotified_ and the start flags let each stage run only
// when it is due.
void Engine::ActivateComponent(Component& c) {
  if (c.destroyed_ || !c.object_->ActiveInHierarchy()) return;
  if (!c.created_) {
    c.created_ = true;
    CallHook(c, "OnCreate", [&c] { c.OnCreate(); });
  }
  // Everything is tested again because OnCreate may have disabled or destroyed the component, or
  // deactivated its object.
  if (c.enabled_ && !c.enableNotified_ && !c.destroyed_ && c.object_->ActiveInHierarchy()) {
    c.enableNotified_ = true;
    CallHook(c, "OnEnable", [&c] { c.OnEnable(); });
    // startQueued_ prevents a second entry when a component is disabled and enabled again before
    // its first frame; started_ prevents one after it.
    if (!c.started_ && !c.startQueued_) {
      c.startQueued_ = true;
      startQueue_.push_back(&c);
    }
  }
}

void Engine::DeactivateComponent(Component& c) {
  if (c.enableNotified_) {
    c.enableNotified_ = false;
    CallHook(c, "OnDisable", [&c] { c.OnDisable(); });
  }
  // Routines stop even if the component was never told it was enabled.
  routines_.StopAllOf(&c);
}

void Engine::BeginBatch() { ++batchDepth_; }

void Engine::EndBatch() {
  if (--batchDepth_ > 0) return;
  // Take the batch: hooks may create objects, which form batches of their own.
  std::vector<SceneObject*> batch;
  batch.swap(batch_);
  for (SceneObject* o : batch) o->registered_ = true;
  // Parents come before their children in a batch, so one pass in order settles activity.
  for (SceneObject* o : batch) {
    const SceneNode* p = o->node_.Parent();
    o->activeInHierarchy_ = o->activeSelf_ && !o->template_ && (p ? p->Object().activeInHierarchy_ : true);
    if (o->watched_ || (p && p->Object().watched_)) WatchedObjectChanged(*o);
  }
  for (SceneObject* o : batch) {
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      if (c.created_ || c.destroyed_ || !o->ActiveInHierarchy()) continue;
      c.created_ = true;
      CallHook(c, "OnCreate", [&c] { c.OnCreate(); });
    }
  }
  for (SceneObject* o : batch) {
    for (size_t i = 0; i < o->components_.size(); ++i) ActivateComponent(*o->components_[i]);
  }
  if (batch_.empty()) batch_.swap(batch);  // keep the capacity
  batch_.clear();
}

// The copy is built inside a batch so that no hook runs before its references are redirected.
// Redirecting waits for the whole tree, since a component may refer to a child that is copied
// after it. The map holds objects as well as components, hence the cast.
SceneObject& Engine::Clone(const SceneObject& original, SceneNode* parent) {
  std::vector<std::pair<const HandleTarget*, HandleTarget*>> map;
  BeginBatch();
  SceneObject& copy = CloneTree(original, parent, map);
  // CloneTree does not copy the template mark, and the root copy is switched on even if the
  // template's own flag is off. Children keep their own flags.
  if (original.IsTemplate()) copy.activeSelf_ = true;
  const ReferenceMap refs(map);
  for (const auto& [from, to] : map) {
    if (auto* c = dynamic_cast<Component*>(to)) c->RemapReferences(refs);
  }
  EndBatch();
  return copy;
}

SceneObject& Engine::Clone(const SceneObject& original, Vec3 position, Quat rotation, SceneNode* parent) {
  std::vector<std::pair<const HandleTarget*, HandleTarget*>> map;
  BeginBatch();
  SceneObject& copy = CloneTree(original, parent, map);
  if (original.IsTemplate()) copy.activeSelf_ = true;
  // Placed before the batch ends, so created and enabled hooks already see the final pose.
  copy.Node().SetPositionAndRotation(position, rotation);
  const ReferenceMap refs(map);
  for (const auto& [from, to] : map) {
    if (auto* c = dynamic_cast<Component*>(to)) c->RemapReferences(refs);
  }
  EndBatch();
  return copy;
}

SceneObject& Engine::CloneTree(const SceneObject& original, SceneNode* parent,
                               std::vector<std::pair<const HandleTarget*, HandleTarget*>>& map) {
  auto object = std::make_unique<SceneObject>(*this, original.Name());
  SceneObject& o = *object;
  o.tag_ = original.tag_;
  o.layer_ = original.layer_;
  o.activeSelf_ = original.activeSelf_;
  o.node_.localPosition_ = original.node_.localPosition_;
  o.node_.localRotation_ = original.node_.localRotation_;
  o.node_.localScale_ = original.node_.localScale_;
  Register(std::move(object), parent);
  // An object enters the batch before its children, the order EndBatch needs to settle activity in
  // one pass.
  batch_.push_back(&o);
  map.emplace_back(&original, &o);
  for (const auto& c : original.components_) {
    if (c->IsDestroyed()) continue;
    std::unique_ptr<Component> copy = c->CloneComponent();
    if (!copy) {
      Log::Error("Component " + c->TypeName() + " on " + original.Name() + " cannot be cloned");
      // Only this component is left out; the rest of the object is still copied.
      continue;
    }
    map.emplace_back(c.get(), copy.get());
    o.Attach(std::move(copy));
  }
  for (SceneNode* child : original.node_.Children()) {
    if (child->Object().IsDestroyPending()) continue;
    CloneTree(child->Object(), &o.node_, map);
  }
  return o;
}

void Engine::Destroy(SceneObject& object) {
  if (object.destroyPending_) return;
  object.destroyPending_ = true;
  if (object.watched_) WatchedObjectChanged(object);
  // Its routines end now (one running now at its next wait), not at a later check.
  for (auto& c : object.components_) {
    c->destroyed_ = true;
    routines_.StopAllOf(c.get());
  }
  pendingDestroyObjects_.push_back(&object);
  for (SceneNode* child : object.node_.Children()) Destroy(child->Object());
}

void Engine::Destroy(Component& component) {
  if (component.destroyed_) return;
  component.destroyed_ = true;
  if (component.object_->watched_) WatchedObjectChanged(*component.object_);
  routines_.StopAllOf(&component);
  pendingDestroyComponents_.push_back(&component);
}

void Engine::DestroySceneObjects() {
  for (auto& o : objects_) {
    // Only roots are tested. A child goes or stays with its root, whatever its own surviveLoads_
    // says.
    if (o->node_.Parent() == nullptr && !o->surviveLoads_) Destroy(*o);
  }
  ProcessDestroys();
}

void Engine::ProcessDestroys() {
  if (pendingDestroyObjects_.empty() && pendingDestroyComponents_.empty()) return;
  // Taken out for the pass and put back after it: a pass begun from a hook of this one (a scene
  // replaced while destroying) finds them empty and works on lists of its own.
  std::vector<Component*> comps = std::exchange(destroyingComponents_, {});
  std::vector<SceneObject*> objs = std::exchange(destroyingObjects_, {});
  // Destroyed hooks may destroy more; keep going until nothing is pending.
  while (!pendingDestroyObjects_.empty() || !pendingDestroyComponents_.empty()) {
    comps.swap(pendingDestroyComponents_);  // the pending list takes the emptied one's capacity
    for (Component* c : comps) {
      if (c->object_->destroyPending_) continue;  // goes with its object
      if (c->enableNotified_) {
        c->enableNotified_ = false;
        CallHook(*c, "OnDisable", [c] { c->OnDisable(); });
      }
      if (c->created_) CallHook(*c, "OnDestroy", [c] { c->OnDestroy(); });
      routines_.StopAllOf(c);
      Unlist(*c);
      if (c->object_->watched_) EachSystem(systems_, [&](EngineSystem& s) { s.WatchedComponentRemoved(*c); });
      auto& list = c->object_->components_;
      std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
    comps.clear();

    objs.swap(pendingDestroyObjects_);
    for (SceneObject* o : objs) {
      for (size_t i = 0; i < o->components_.size(); ++i) {
        Component* c = o->components_[i].get();
        if (c->enableNotified_) {
          c->enableNotified_ = false;
          CallHook(*c, "OnDisable", [c] { c->OnDisable(); });
        }
      }
    }
    for (SceneObject* o : objs) {
      for (size_t i = 0; i < o->components_.size(); ++i) {
        Component* c = o->components_[i].get();
        if (c->created_) CallHook(*c, "OnDestroy", [c] { c->OnDestroy(); });
        routines_.StopAllOf(c);
      }
    }
    for (SceneObject* o : objs) {
      EachSystem(systems_, [&](EngineSystem& s) { s.ObjectDestroyed(*o); });
    }
    for (SceneObject* o : objs) {
      for (auto& c : o->components_) Unlist(*c);
      o->node_.DetachFromParent();
      for (SceneNode* child : o->node_.children_) child->parent_ = nullptr;  // destroyed with it
      o->node_.children_.clear();
    }
    // Free them, keeping creation order of the rest.
    std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& p) { return p->destroyPending_; });
    objs.clear();
  }
  destroyingComponents_ = std::move(comps);
  destroyingObjects_ = std::move(objs);
  std::erase_if(startQueue_, [](Component* c) { return c == nullptr; });
}

void Engine::Unlist(Component& c) {
  components_[c.order_] = nullptr;
  // Destroyed before its first frame (a scene replaced before any frame ran): out of the queue.
  if (c.startQueued_) std::replace(startQueue_.begin(), startQueue_.end(), &c, static_cast<Component*>(nullptr));
  const uint32_t hooks = c.FrameHooks();
  for (int h = 0; h < kFrameHookCount; ++h) {
    if (hooks & (1u << h)) hookLists_[h][c.hookSlot_[h]] = nullptr;
  }
  componentsDirty_ = true;
}

// Closes the gaps in order and rewrites the stored indices: [A, null, B] becomes [A, B] and B's
// order_ drops from 2 to 1. Must not run during a hook pass, whose index would then skip entries.
void Engine::CompactComponents() {
  if (!componentsDirty_) return;
  size_t w = 0;
  for (size_t r = 0; r < components_.size(); ++r) {
    if (Component* c = components_[r]) {
      c->order_ = static_cast<uint32_t>(w);
      components_[w++] = c;
    }
  }
  components_.resize(w);
  for (int h = 0; h < kFrameHookCount; ++h) {
    auto& list = hookLists_[h];
    size_t k = 0;
    for (size_t r = 0; r < list.size(); ++r) {
      if (Component* c = list[r]) {
        c->hookSlot_[h] = static_cast<uint32_t>(k);
        list[k++] = c;
      }
    }
    list.resize(k);
  }
  componentsDirty_ = false;
}

// With duplicate names the earliest created active object is returned.
SceneObject* Engine::FindObject(std::string_view name) const {
  for (const auto& o : objects_) {
    if (o->Name() == name && o->ActiveInHierarchy() && !o->IsDestroyPending()) return o.get();
  }
  return nullptr;
}

void Engine::SceneLoaded(SceneId id) {
  EachSystem(systems_, [&](EngineSystem& s) { s.SceneLoaded(id); });
}

// ---- the frame ----

template <class F>
void Engine::ForEachActive(const char* hook, F&& f) {
  // Components created during the pass wait for the next frame.
  const size_t n = components_.size();
  // Walks by index because hooks may append to the list and move its storage.
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (!c || !c->started_ || !c->enabled_ || c->destroyed_ || !c->object_->activeInHierarchy_) continue;
    CallHook(*c, hook, [&] { f(*c); });
  }
}

template <class F>
void Engine::ForEachWithHook(int list, const char* hook, F&& f) {
  // Components created during the pass wait for the next frame. The running test reads only the
  // component itself: OnEnable has run (so it and its object are active), it has started, and it
  // is not marked for destruction.
  std::vector<Component*>& components = hookLists_[list];
  const size_t n = components.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components[i];
    if (!c || !c->enableNotified_ || !c->started_ || c->destroyed_) continue;
    CallHook(*c, hook, [&] { f(*c); });
  }
}

void Engine::AdvanceTime() {
  const double real = options_.clock->NextFrameDelta();
  time_.frame_ += 1;
  time_.realDelta_ = static_cast<float>(real);
  time_.realTime_ += real;
  time_.gameDelta_ = static_cast<float>(real * time_.timeScale_);
  // Adds the rounded float delta, so game time is the sum of the deltas that components were
  // given.
  time_.gameTime_ += static_cast<double>(time_.gameDelta_);
  detail::CurrentWaitClock() = {time_.gameTime_, time_.realTime_, time_.frame_};
}

void Engine::RunFixedSteps() {
  time_.fixedAccumulator_ += time_.gameDelta_;
  int steps = 0;
  // A step is due when the owed time reaches it, allowing for rounding of the game delta.
  while (time_.fixedAccumulator_ + 1e-7 >= time_.fixedDelta_) {
    if (steps == time_.maxFixedSteps_) {
      time_.fixedAccumulator_ = 0.0;  // drop the backlog rather than spiral
      break;
    }
    time_.fixedAccumulator_ -= time_.fixedDelta_;
    ++steps;
    time_.inFixedStep_ = true;
    ForEachWithHook(0, "OnFixedStep", [](Component& c) { c.OnFixedStep(); });
    EachSystem(systems_, [&](EngineSystem& s) { s.FixedStep(time_.fixedDelta_); });
    time_.inFixedStep_ = false;
  }
}

void Engine::RunFirstFrameHooks() {
  // Each queued component gets its hook once; one that is inactive now waits for its next enable.
  std::vector<Component*> queue;
  queue.swap(startQueue_);
  for (Component* c : queue) {
    if (!c) continue;
    c->startQueued_ = false;
    if (c->destroyed_ || c->started_ || !c->IsActiveAndEnabled()) continue;
    c->started_ = true;
    CallHook(*c, "OnFirstFrame", [c] { c->OnFirstFrame(); });
  }
  queue.clear();
  if (startQueue_.empty()) {
    startQueue_.swap(queue);  // keep the capacity
  } else {
    for (Component* c : startQueue_) queue.push_back(c);
    startQueue_.swap(queue);
  }
}

void Engine::RunFrame() {
  AdvanceTime();
  RunFixedSteps();
  EachSystem(systems_, [&](EngineSystem& s) { s.ReadInput(); });
  RunFirstFrameHooks();
  ForEachWithHook(1, "OnUpdate", [](Component& c) { c.OnUpdate(); });
  routines_.ResumeTimed(time_.gameTime_, time_.realTime_, time_.frame_);
  EachSystem(systems_, [&](EngineSystem& s) { s.Advance(time_.gameDelta_); });
  ForEachWithHook(2, "OnLateUpdate", [](Component& c) { c.OnLateUpdate(); });
  EachSystem(systems_, [&](EngineSystem& s) { s.Draw(); });
  if (overlayEnabled_) ForEachActive("OnOverlay", [](Component& c) { c.OnOverlay(); });
  routines_.ResumeEndOfFrame();
  ProcessDestroys();
  scenes_.ProcessPending(*this);
  CompactComponents();
  if (endOfFrameCommit_) endOfFrameCommit_();
}

// ---- application notifications ----

void Engine::NotifyPause(bool paused) {
  applicationPaused_ = paused;
  ForEachActive("OnApplicationPause", [paused](Component& c) { c.OnApplicationPause(paused); });
  if (endOfFrameCommit_) endOfFrameCommit_();
}

void Engine::NotifyFocus(bool focused) {
  ForEachActive("OnApplicationFocus", [focused](Component& c) { c.OnApplicationFocus(focused); });
}

void Engine::NotifyQuit() {
  ForEachActive("OnApplicationQuit", [](Component& c) { c.OnApplicationQuit(); });
  if (endOfFrameCommit_) endOfFrameCommit_();
}

}  // namespace engine
