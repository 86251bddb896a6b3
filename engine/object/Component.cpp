/*
 * Carries out a component's enable changes and routine calls through the engine its object belongs
 * to, and derives a readable type name from the runtime type.
 */
#include "engine/object/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "engine/core/Engine.h"
#include "engine/object/SceneObject.h"

namespace engine {

Component::~Component() {
  if (routineHead_ != 0 && object_) object_->GetEngine().Routines().StopAllOf(this);
}

SceneNode& Component::Node() const { return object_->Node(); }
Engine& Component::GetEngine() const { return object_->GetEngine(); }

bool Component::IsActiveAndEnabled() const {
  return enabled_ && !destroyed_ && object_ && object_->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Reported before the activity test below, so a watched object's change is noticed even while it
  // is inactive.
  if (object_ && object_->IsWatched()) object_->GetEngine().WatchedObjectChanged(*object_);
  if (!object_ || destroyed_ || !object_->ActiveInHierarchy()) return;
  Engine& e = GetEngine();
  if (enabled) {
    e.ActivateComponent(*this);
  } else if (enableNotified_) {
    // Cleared before the hook runs. A component whose OnEnable has not run gets no OnDisable.
    enableNotified_ = false;
    e.CallHook(*this, "OnDisable", [this] { OnDisable(); });
  }
}

std::string Component::TypeName() const {
  const char* mangled = typeid(*this).name();
  int status = 0;
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  // Falls back to the mangled name if demangling fails; freeing the null result is then harmless.
  std::string name = status == 0 && demangled ? demangled : mangled;
  std::free(demangled);
  // Keeps what follows the last "::", so engine::NavAgent reads as NavAgent.
  const auto colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

RoutineId Component::StartRoutine(FrameRoutine routine) {
  return GetEngine().Routines().Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineId id) { GetEngine().Routines().Stop(id); }

void Component::StopAllRoutines() { GetEngine().Routines().StopAllOf(this); }

}  // namespace engine
