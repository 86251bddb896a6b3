#pragma once
// A scene's way to the audio manager from its event lists: each call goes to the manager of the
// moment (AudioManager.Instance), so a binding keeps working when the manager came from an
// earlier scene and this scene's own copy removed itself. Bind with the clip name as the
// argument: {"component": "SoundCue", "method": "PlaySound", "arg": "Punch"}.

#include <string>

#include "engine/object/Component.h"

namespace com::orvane::gameplay::service {

class AudioManager;

class SoundCue final : public engine::ComponentOf<SoundCue> {
 public:
  void PlaySound(std::string clipName);
  void PlayLoop(std::string clipName);
  void StopSound(std::string clipName);

 private:
  // The manager, or null with one warning per cue.
  AudioManager* Manager();

  bool warned_ = false;
};

}  // namespace com::orvane::gameplay::service
