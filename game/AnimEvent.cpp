/*
 * Registers the relay's event lists and methods by name, so scenes can bind the lists and clips
 * reach the methods.
 */
#include "game/AnimEvent.h"

#include "engine/reflect/TypeRegistry.h"

namespace {
const engine::RegisterComponent<AnimEvent> kAnimEventType{"AnimEvent", [](auto& t) {
  t.Field("OnPunchEvent", &AnimEvent::OnPunchEvent);
  t.Field("OnKickEvent", &AnimEvent::OnKickEvent);
  t.Method("PunchEvent", &AnimEvent::PunchEvent);
  t.Method("KickEvent", &AnimEvent::KickEvent);
}};
}  // namespace
