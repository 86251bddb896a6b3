#pragma once
// One entry of the audio manager's clip table, as the editor sets it.

#include <string>

#include "engine/audio/SoundClip.h"
#include "engine/object/Handle.h"

namespace com::orvane::gameplay::service {

struct AudioClipAttribute {
  std::string name;  // replaced on creation by the clip asset's name
  bool usePreloadedAudioSource = false;
  float volumn = 1.0f;
  engine::Ref<engine::SoundClip> audioClip;
  bool IsMusic = false;
  bool IsSoundFX = false;
};

}  // namespace com::orvane::gameplay::service
