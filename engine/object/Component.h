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

// The concrete type of a component, compared by address: one tag per type.
using ComponentTypeId = const void*;
namespace detail {
template <class T>
inline constexpr char kComponentTypeTag = 0;
}  // namespace detail
template <class T>
constexpr ComponentTypeId ComponentTypeIdOf() {
  return &detail::kComponentTypeTag<T>;
}

// Abstract bases that lookups by type ask for: each has a bit, set by its constructor, so that "is
// this a collider" is one test. Such a base names its bit as `static constexpr uint32_t kFamily`
// and is not itself a ComponentOf.
// Interfaces a component implements beside its base (UI graphics, pointer handlers) have a bit
// too, set by ComponentOf from the concrete type: a lookup that misses costs one test, one that
// hits a cast. Such an interface names its bit as `static constexpr uint32_t kInterfaceFamily`.
enum ComponentFamily : uint32_t {
  kColliderFamily = 1u << 0,
  kUIGraphicFamily = 1u << 1,
  kPointerHandlerFamily = 1u << 2,
};
class UIGraphic;
class PointerHandler;

class Component : public HandleTarget {
 public:
  Component() = default;
  // A copy (template cloning) takes the fields and the type, never the engine's bookkeeping.
  Component(const Component& other)
      : HandleTarget(other), typeId_(other.typeId_), families_(other.families_), enabled_(other.enabled_) {}
  Component& operator=(const Component&) = delete;
  // Ends the routines it still owns (normally ended already when it was destroyed).
  ~Component() override;

  SceneObject& Object() const { return *object_; }
  SceneNode& Node() const;
  Engine& GetEngine() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;
  bool IsDestroyed() const { return destroyed_; }

  // The concrete type as its ComponentOf (or a family's own base) declared it; null for a type
  // made on Component directly.
  ComponentTypeId TypeId() const { return typeId_; }
  uint32_t Families() const { return families_; }
  // This component as a T, or null: a compare of type ids where T allows it, a dynamic_cast only for
  // types outside that scheme.
  template <class T>
  T* As();
  template <class T>
  const T* As() const {
    return const_cast<Component*>(this)->As<T>();
  }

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

 protected:
  // Called from the constructors of the bases that know the concrete type or a family.
  void SetComponentType(ComponentTypeId id) { typeId_ = id; }
  void AddComponentFamily(uint32_t family) { families_ |= family; }

 private:
  friend class Engine;
  friend class SceneObject;
  friend class RoutineScheduler;
  void ReleaseHandleForDestruction() { ReleaseHandle(); }

  ComponentTypeId typeId_ = nullptr;
  uint32_t families_ = 0;
  SceneObject* object_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool enableNotified_ = false;  // OnEnable ran and OnDisable has not
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyed_ = false;       // marked for destruction
  uint32_t order_ = 0;           // index in the engine's creation-ordered list
  uint32_t hookSlot_[kFrameHookCount] = {};  // index in each per-hook list it is in
  uint32_t routineHead_ = 0;                 // its routines, listed by the scheduler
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
  // The type lookups compare against; a class derived from Derived without its own ComponentOf
  // still reads as Derived here, so lookups of that class fall back to a cast.
  using ExactComponentType = Derived;

  ComponentOf() {
    SetComponentType(ComponentTypeIdOf<Derived>());
    if constexpr (std::is_base_of_v<UIGraphic, Derived>) AddComponentFamily(kUIGraphicFamily);
    if constexpr (std::is_base_of_v<PointerHandler, Derived>) AddComponentFamily(kPointerHandlerFamily);
  }
  ComponentOf(const ComponentOf& other) : Component(other) {}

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

template <class T>
T* Component::As() {
  if constexpr (std::is_same_v<T, Component>) {
    return this;
  } else if constexpr (requires { typename T::ExactComponentType; }) {
    if constexpr (std::is_same_v<typename T::ExactComponentType, T>) {
      return typeId_ == ComponentTypeIdOf<T>() ? static_cast<T*>(this) : nullptr;
    } else {
      return dynamic_cast<T*>(this);
    }
  } else if constexpr (requires { T::kFamily; }) {
    return (families_ & T::kFamily) != 0 ? static_cast<T*>(this) : nullptr;
  } else if constexpr (requires { T::kInterfaceFamily; }) {
    return (families_ & T::kInterfaceFamily) != 0 ? dynamic_cast<T*>(this) : nullptr;
  } else {
    return dynamic_cast<T*>(this);
  }
}

}  // namespace engine
