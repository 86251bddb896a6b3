/*
 * Registers two slow-motion components that share one templated base, so both expose the same two
 * fields and one method.
 */
#include "game/SlowMotionRecovery.h"

#include "engine/reflect/TypeRegistry.h"

namespace {

// The fields live in the shared base; the registry wants them as members of T.
template <class T>
void Describe(engine::TypeBuilder<T>& t) {
  // Naming an inherited member through T still yields a pointer to a member of the base, so each
  // is cast to T's own member type.
  t.Field("slowdownFactor", static_cast<float T::*>(&T::slowdownFactor),
      "The time scale slow motion drops to (0 to 1)");
  t.Field("slowdownLength", static_cast<float T::*>(&T::slowdownLength),
      "Real seconds the time scale takes to climb back from 0 to 1; 0 or less: at once");
  t.Method("DoSlowmotion", static_cast<void (T::*)()>(&T::DoSlowmotion));
}

const engine::RegisterComponent<SlowmoManager> kSlowmoManagerType{"SlowmoManager",
                                                                 [](auto& t) { Describe<SlowmoManager>(t); }};
const engine::RegisterComponent<TimeManager> kTimeManagerType{"TimeManager", [](auto& t) { Describe<TimeManager>(t); }};

}  // namespace
