#pragma once
// The ears of the scene: the mix is heard at the first enabled listener's volume, and not at all
// without one. The application's pause pauses every sound where it is.

#include "engine/object/Component.h"

namespace engine {

class SoundListener final : public ComponentOf<SoundListener> {
 public:
  float volume = 1.0f;  // editor; read every frame

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
};

}  // namespace engine
