#pragma once
// A behaviour attached to a scene object. The engine calls its hooks in the frame order; within one
// phase, components are called in creation order so runs repeat exactly.

#include <memory>
#include <string>
#include <string_view>
#include <cstdint>
#include <type_traits>
#include <typeindex>

#include "engine/object/Handle.h"

namespace engine {

class Collider;
class Engine;
class SceneNode;
class SceneObject;
struct Contact;
struct RoutineId;
class FrameRoutine;
class ReferenceMap;

// The per-frame hooks the engine keeps lists for, so a frame visits only components that have them.
enum FrameHook : uint32_t { kFixedStepHook = 1u << 0, kUpdateHook = 1u << 1, kLateUpdateHook = 1u << 2 };
inline constexpr int kFrameHookCount = 3;
inline constexpr uint32_t kAllFrameHooks = kFixedStepHook | kUpdateHook | kLateUpdateHook;

class Component : public HandleTarget {
 public:
  Component() = default;
  // A copy (template cloning) takes the fields, never the engine's bookkeeping.
  Component(const Component& other) : HandleTarget(other), enabled_(other.enabled_) {}
  Component& operator=(const Component&) = delete;
  ~Component() override = default;

  SceneObject& Object() const { return *object_; }
  SceneNode& Node() const;
  Engine& GetEngine() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;
  bool IsDestroyed() const { return destroyed_; }

  // A readable type name for logs and scene files.
  virtual std::string TypeName() const;

  // Routines belong to this component: they end when it is destroyed or its object deactivated.
  RoutineId StartRoutine(FrameRoutine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  // A copy of this component for a cloned object (the clone's fields start as this one's).
  virtual std::unique_ptr<Component> CloneComponent() const { return nullptr; }
  // Which per-frame hooks this type has (all of them unless a subclass knows better).
  virtual uint32_t FrameHooks() const { return kAllFrameHooks; }
  // After cloning: point references into the original tree at their copies.
  virtual void RemapReferences(const ReferenceMap&) {}

  // Hooks. Created runs once, when the object is first active; enabled/disabled follow the
  // component's enabled flag and its object's activity; the first-frame hook runs before the first
  // every-frame hook.
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnFirstFrame() {}
  virtual void OnUpdate() {}
  virtual void OnLateUpdate() {}
  virtual void OnFixedStep() {}
  virtual void OnCollisionEnter(const Contact&) {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnApplicationPause(bool) {}
  virtual void OnApplicationFocus(bool) {}
  virtual void OnApplicationQuit() {}
  virtual void OnOverlay() {}
  virtual void OnDestroy() {}

 private:
  friend class Engine;
  friend class SceneObject;
  void ReleaseHandleForDestruction() { ReleaseHandle(); }

  SceneObject* object_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool enableNotified_ = false;  // OnEnable ran and OnDisable has not
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyed_ = false;       // marked for destruction
  uint32_t order_ = 0;           // index in the engine's creation-ordered list
  uint32_t hookSlot_[kFrameHookCount] = {};  // index in each per-hook list it is in
};

// Defined with the type registry: registered reference fields remapped, the registered name.
void RemapRegisteredFields(std::type_index type, void* instance, const ReferenceMap& map);
std::string RegisteredTypeName(std::type_index type);

namespace detail {
// Whether D overrides a hook, seen from outside D: a hook D hides from view counts as overridden.
#define BOXING_HOOK_TEST(Name)                                                       \
  template <class D>                                                                 \
  constexpr bool Overrides##Name() {                                                 \
    if constexpr (requires { &D::Name; }) {                                          \
      return !std::is_same_v<decltype(&D::Name), void (Component::*)()>;             \
    } else {                                                                         \
      return true;                                                                   \
    }                                                                                \
  }
BOXING_HOOK_TEST(OnFixedStep)
BOXING_HOOK_TEST(OnUpdate)
BOXING_HOOK_TEST(OnLateUpdate)
#undef BOXING_HOOK_TEST
}  // namespace detail

// Base for concrete components: copy-cloning for templates, remapping of the registered reference
// fields of a clone, and the registered type name come for free.
template <class Derived>
class ComponentOf : public Component {
 public:
  uint32_t FrameHooks() const override {
    return (detail::OverridesOnFixedStep<Derived>() ? kFixedStepHook : 0u) |
           (detail::OverridesOnUpdate<Derived>() ? kUpdateHook : 0u) |
           (detail::OverridesOnLateUpdate<Derived>() ? kLateUpdateHook : 0u);
  }
  std::unique_ptr<Component> CloneComponent() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
  void RemapReferences(const ReferenceMap& map) override {
    RemapRegisteredFields(typeid(Derived), static_cast<Derived*>(this), map);
  }
  std::string TypeName() const override {
    std::string name = RegisteredTypeName(typeid(Derived));
    return name.empty() ? Component::TypeName() : name;
  }
};

}  // namespace engine
