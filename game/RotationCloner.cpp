/*
 * Copies a world rotation in the late update, looking up the main camera whenever the target
 * reference is empty.
 */
#include "game/RotationCloner.h"

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/reflect/TypeRegistry.h"

// Leaves targetTrans as it was when there is no main camera, so OnLateUpdate can try again on the
// next frame.
void RotationCloner::FindMainCamera() {
  if (engine::Camera* camera = engine::Camera::Main(GetEngine())) targetTrans = &camera->Node();
}

void RotationCloner::OnFirstFrame() {
  if (!targetTrans) FindMainCamera();
}

void RotationCloner::OnLateUpdate() {
  if (!targetTrans) FindMainCamera();
  // A camera found late is followed from that same frame on.
  if (engine::SceneNode* target = targetTrans.Get()) Node().SetRotation(target->Rotation());
}

namespace {

const engine::RegisterComponent<RotationCloner> kRotationClonerType{"RotationCloner", [](auto& t) {
  t.Field("targetTrans", &RotationCloner::targetTrans,
      "The node whose world rotation this node copies each frame; empty: the main camera's");
}};

}  // namespace
