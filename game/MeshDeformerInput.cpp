/*
 * While the pointer is held, each update casts a ray from the camera through it and logs a line
 * when the collider struck sits on an object that also carries a MeshDeformer. Nothing is kept
 * from one frame to the next. The registration at the end gives the component and its fields to
 * the type registry.
 */
#include "game/MeshDeformerInput.h"

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/object/LayerTable.h"
#include "engine/object/SceneObject.h"
#include "engine/physics/components/Collider.h"
#include "engine/physics/components/Physics.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/MeshDeformer.h"

void MeshDeformerInput::OnUpdate() {
  const engine::Input* input = GetEngine().Service<engine::Input>();
  const engine::Camera* camera = mainCam.Get();
  const engine::Physics* physics = engine::Physics::Of(GetEngine());
  if (!input || !input->PointerHeld() || !camera || !physics) return;
  const engine::Ray ray = camera->ScreenPointToRay(input->PointerPosition());
  // Every layer but one named for opting out of casts.
  const uint32_t layers = engine::kAllPhysicsLayers & ~engine::LayerTable::GetMask({"Ignore Raycast"});
  engine::RayHit hit;
  // The collider is tested as well as the result, because the next step dereferences it.
  if (!physics->Raycast(ray.origin, ray.direction, hit, engine::Physics::kEndless, layers) || !hit.collider) return;
  // Asks the struck collider's object for the component; the collider registrations held by
  // TouchToShoot are not consulted.
  if (!hit.collider->Object().GetComponent<MeshDeformer>()) return;
  engine::Log::Info("HERE");
  // Where a ripple would start; this probe only reports it.
  [[maybe_unused]] const engine::Vec3 point = hit.point + hit.normal * forceOffset;
}

namespace {
const engine::RegisterComponent<MeshDeformerInput> kMeshDeformerInputType{"MeshDeformerInput", [](auto& t) {
  t.Field("force", &MeshDeformerInput::force, "Not read: this probe starts no ripple");
  t.Field("forceOffset", &MeshDeformerInput::forceOffset,
      "How far off the surface, along its normal, the probed point lies (world units)");
  t.Field("forceRadius", &MeshDeformerInput::forceRadius, "Not read: this probe starts no ripple");
  t.Field("forcePower", &MeshDeformerInput::forcePower, "Not read: this probe starts no ripple");
  t.Field("mainCam", &MeshDeformerInput::mainCam, "The camera the pointer's ray is cast from");
}};
}  // namespace
