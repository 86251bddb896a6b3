#pragma once
// Relay for animation clips: a clip's event at its impact frame calls PunchEvent or KickEvent, and
// the call goes on to whatever the scene bound to the matching event list.

#include "engine/callback/EventList.h"
#include "engine/object/Component.h"

class AnimEvent final : public engine::ComponentOf<AnimEvent> {
 public:
  engine::EventList<> OnPunchEvent;
  engine::EventList<> OnKickEvent;

  void PunchEvent() { OnPunchEvent.Invoke(); }
  void KickEvent() { OnKickEvent.Invoke(); }
};
