#pragma once
// Test probe for the ripple: while the pointer is held, casts through it and reports a hit on a
// deformer's collider in the log. It starts no ripple.

#include "engine/object/Component.h"
#include "engine/object/Handle.h"

namespace engine {
class Camera;
}

class MeshDeformerInput final : public engine::ComponentOf<MeshDeformerInput> {
 public:
  float force = 10.0f;
  float forceOffset = 0.1f;
  float forceRadius = 0.0f;
  float forcePower = 0.0f;
  engine::Ref<engine::Camera> mainCam;

  void OnUpdate() override;
};
