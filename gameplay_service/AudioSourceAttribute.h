#pragma once
// One channel of the audio manager: a child object carrying one sound source.

#include "engine/audio/SoundSource.h"
#include "engine/object/Handle.h"
#include "engine/object/SceneObject.h"

namespace com::orvane::gameplay::service {

struct AudioSourceAttribute {
  engine::Ref<engine::SceneObject> audioSourceObject;
  engine::Ref<engine::SoundSource> audioSourceReference;
  float autoDestructTime = 0.0f;  // pooled channels: game time after which the clean-up may reclaim it
};

}  // namespace com::orvane::gameplay::service
