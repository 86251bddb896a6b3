#pragma once
// The three single-instance policies of the managers' class-wide `Instance` slots. A slot is a
// `Ref`, so a holder destroyed with its scene reads as empty.

#include "engine/core/Engine.h"
#include "engine/object/Handle.h"
#include "engine/object/SceneObject.h"

namespace engine::single_instance {

// The first instance wins for the whole run: it marks its object to survive scene loads; a later
// copy destroys its own object. Returns whether `self` holds the slot.
template <class T>
bool FirstWinsAndSurvives(Ref<T>& slot, T& self) {
  if (T* holder = slot.Get(); holder && holder != &self) {
    self.GetEngine().Destroy(self.Object());
    return false;
  }
  slot = &self;
  self.Object().SurviveSceneLoads();
  return true;
}

// The first instance wins, and a later copy destroys its own object; surviving scene loads is left
// to the caller (some managers mark it later than on creation).
template <class T>
bool FirstWinsOthersDestroyed(Ref<T>& slot, T& self) {
  if (T* holder = slot.Get(); holder && holder != &self) {
    self.GetEngine().Destroy(self.Object());
    return false;
  }
  slot = &self;
  return true;
}

// The first instance wins for its scene: the slot is taken when empty or its holder is gone.
template <class T>
bool FirstWinsForScene(Ref<T>& slot, T& self) {
  if (slot.Get() && slot.Get() != &self) return false;
  slot = &self;
  return true;
}

// The last instance created wins.
template <class T>
void LastWins(Ref<T>& slot, T& self) {
  slot = &self;
}

}  // namespace engine::single_instance
