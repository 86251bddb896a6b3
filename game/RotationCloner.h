#pragma once
// Copies a target's world rotation onto its node after each frame's updates (billboards facing as
// the camera does). Without a target it follows the main camera once one exists.

#include "engine/object/Component.h"
#include "engine/object/NodeRef.h"

class RotationCloner final : public engine::ComponentOf<RotationCloner> {
 public:
  engine::NodeRef targetTrans;  // may be empty

  void OnFirstFrame() override;
  void OnLateUpdate() override;

 private:
  void FindMainCamera();
};
