#pragma once
// Plays a clip through the audio manager when its object's collider begins touching one with the
// given tag, at most once per `minimumInterval` of game time (one swing can touch several parts).
// For sounds that no event list announces, such as a glove landing on an enemy.

#include <limits>
#include <string>

#include "engine/object/Component.h"

namespace com::orvane::gameplay::service {

class ContactSoundCue final : public engine::ComponentOf<ContactSoundCue> {
 public:
  std::string clipName;
  std::string otherTag;          // empty: any collider
  float minimumInterval = 0.15f;  // game seconds

  void OnCollisionEnter(const engine::Contact& contact) override;

 private:
  double lastPlayed_ = -std::numeric_limits<double>::infinity();
};

}  // namespace com::orvane::gameplay::service
