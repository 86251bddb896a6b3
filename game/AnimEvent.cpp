/*
 * Publishes the two event lists and the two relay methods under string names, so a scene can bind
 * listeners and a clip's event can find its method.
 */
#include "game/AnimEvent.h"

#include "engine/reflect/TypeRegistry.h"

namespace {
const engine::RegisterComponent<AnimEvent> kAnimEventType{"AnimEvent", [](auto& t) {
  t.Field("OnPunchEvent", &AnimEvent::OnPunchEvent,
      "Called when a clip's event calls PunchEvent (the punch's impact frame)");
  t.Field("OnKickEvent", &AnimEvent::OnKickEvent,
      "Called when a clip's event calls KickEvent (the kick's impact frame)");
  t.Method("PunchEvent", &AnimEvent::PunchEvent);
  t.Method("KickEvent", &AnimEvent::KickEvent);
}};
}  // namespace
