#include "game/MeshDeformer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/math/MathUtil.h"
#include "engine/mesh/Mesh.h"
#include "engine/mesh/SkinnedMesh.h"
#include "engine/object/SceneNode.h"
#include "engine/object/SceneObject.h"
#include "engine/physics/components/Collider.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/TouchToShoot.h"

void MeshDeformer::OnFirstFrame() {
  RegisterColliders();
  TakeMeshCopy();
}

// With no list set, the search starts at the character's root, not at this node, because the
// colliders may sit on other branches than the mesh. Disabled colliders are left out of that
// search.
void MeshDeformer::RegisterColliders() {
  if (myColliders.empty()) {
    std::vector<engine::Collider*> found;
    Node().Root().Object().GetComponentsInChildren<engine::Collider>(found);
    for (engine::Collider* c : found)
      if (c->IsActiveAndEnabled()) myColliders.emplace_back(c);
  }
  TouchToShoot* punch = TouchToShoot::Instance.Get();
  if (!punch) {
    engine::Log::Error("MeshDeformer on " + Object().Name() + ": no TouchToShoot to register its colliders with");
    return;
  }
  for (const engine::Ref<engine::Collider>& ref : myColliders) {
    engine::Collider* c = ref.Get();
    if (!c) continue;
    // One deformer per collider: a claimed one stays with its first deformer, the rest still register.
    if (!punch->AddDeformer(*c, *this))
      engine::Log::Error("MeshDeformer on " + Object().Name() + ": collider on " + c->Object().Name() +
                         " already belongs to another deformer");
  }
}

void MeshDeformer::TakeMeshCopy() {
  skinnedMesh = Object().GetComponent<engine::SkinnedMesh>();
  engine::SkinnedMesh* renderer = skinnedMesh.Get();
  if (!renderer || !renderer->SharedMesh()) {
    engine::Log::Warning("MeshDeformer on " + Object().Name() + ": no skinned mesh to deform");
    return;
  }
  // A copy of its own, so other enemies sharing the mesh asset stay untouched.
  deformingMesh = renderer->SharedMesh()->Clone();
  renderer->SetSharedMesh(deformingMesh);
  originalVertices = deformingMesh->Vertices();
  deformDirection.assign(originalVertices.size(), engine::Vec3{});
  deformAmplitude.assign(originalVertices.size(), 0.0f);
  patchGeometry.Build(deformingMesh->Triangles(), originalVertices, deformingMesh->Normals());
  patchGeometry.Reserve(nextPatch);
  patchGeometry.Reserve(livePatch);
  // The copy starts with every normal as the patches keep them at rest; from here on only what a
  // ripple moves is written.
  deformingMesh->SetNormals(patchGeometry.RestNormals());
}

void MeshDeformer::AddDeformingForce(engine::Vec3 point, engine::Vec3 normal, float waveAmplitude,
                                     float impactRadius) {
  const engine::SceneNode& t = Node();
  const engine::Vec3 p = t.InverseTransformPoint(point);
  // Radius and amplitude in the node's units: its scale applies, its position does not.
  const float radius = t.InverseTransformVector({0.0f, impactRadius, 0.0f}).Magnitude();
  const float amplitude = t.InverseTransformVector({0.0f, waveAmplitude, 0.0f}).Magnitude();
  deformStartTime = GetEngine().GetTime().GameTime();
  ++deformerCount;

  nextPatch.vertices.clear();
  nextPatch.direction = -normal;
  float peak = 0.0f;
  const int n = static_cast<int>(originalVertices.size());
  for (int i = 0; i < n; ++i) {
    v_orgn = originalVertices[i];
    VtoP = v_orgn - p;
    mag_VtoP = VtoP.Magnitude();
    if (radius > 0.0f && mag_VtoP <= radius) {
      r = 1.0f - mag_VtoP / radius;
      // Smooth falloff: 1 at the impact point, 0 at the radius.
      attenuatedForce = (std::sin((r - 0.5f) * engine::math::kPi) + 1.0f) * 0.5f;
      deformAmplitude[i] = amplitude / kAmplitudeDivisor * attenuatedForce;
      deformDirection[i] = -normal;  // used as given, not taken into the node's space
      nextPatch.vertices.push_back(i);
      peak = std::max(peak, deformAmplitude[i]);
    } else {
      deformAmplitude[i] = 0.0f;
    }
  }
  if (patchGeometry.Built()) patchGeometry.Complete(nextPatch);
  peakSwing = peak * normal.Magnitude();
  stillSwing = t.InverseTransformVector({0.0f, kStillDistance, 0.0f}).Magnitude();
  rippleStarted = true;
}

// Each call starts its own wait and does not cancel an earlier one, so calls pair up with hits.
void MeshDeformer::DeactivateVertexMotion() { resetRoutine = StartRoutine(ResetRoutine()); }

void MeshDeformer::OnUpdate() {
  if (deformerCount > 0) Animate();
}

void MeshDeformer::Animate() {
  if (!deformingMesh || !Rippling()) return;
  deltaTime = static_cast<float>(GetEngine().GetTime().GameTime() - deformStartTime);
  multiplierV = std::pow(0.5f, deltaTime / AmpDamping_HalfLife);
  sine = std::sin(deltaTime * 2.0f * engine::math::kPi * frequency);

  // Written in place: the mesh's positions and normals are the ones shown.
  const std::span<engine::Vec3> meshVertices = deformingMesh->EditVertices();
  const std::span<engine::Vec3> meshNormals = deformingMesh->EditNormals();
  // A new ripple replaces the one the mesh shows: what only the older one moved goes to rest.
  const bool replaced = rippleStarted;
  if (replaced) {
    patchGeometry.RestPositions(livePatch, meshVertices);
    std::swap(livePatch, nextPatch);  // nextPatch now holds what the older ripple moved
    rippleStarted = false;
  }
  const bool still = multiplierV * peakSwing <= stillSwing;
  if (still)
    patchGeometry.RestPositions(livePatch, meshVertices);
  else
    patchGeometry.Swing(livePatch, deformAmplitude, multiplierV, sine, meshVertices);
  // The older ripple's normals go back first: the live one's overwrite those the two share.
  if (replaced) patchGeometry.RestoreNormals(nextPatch, meshNormals);
  if (still) {
    patchGeometry.RestoreNormals(livePatch, meshNormals);
  } else {
    // Every position is final before any face is taken.
    patchGeometry.UpdateFaces(livePatch);
    patchGeometry.UpdateNormals(livePatch, meshNormals);
  }
  if (replaced) nextPatch.Clear();
  if (still) livePatch.Clear();
}

void MeshDeformer::Settle() {
  rippleStarted = false;  // a ripple not shown yet is dropped with the rest
  nextPatch.Clear();
  if (!deformingMesh || livePatch.Empty()) return;  // already at rest
  patchGeometry.RestPositions(livePatch, deformingMesh->EditVertices());
  patchGeometry.RestoreNormals(livePatch, deformingMesh->EditNormals());
  livePatch.Clear();
}

engine::FrameRoutine MeshDeformer::ResetRoutine() {
  co_await engine::WaitSeconds{kRestDelaySeconds};
  // A reset without a ripple of its own (the aimed collider was not the one struck) owes nothing.
  if (deformerCount <= 0) co_return;
  if (--deformerCount > 0) co_return;
  Settle();
}

namespace {
const engine::RegisterComponent<MeshDeformer> kMeshDeformerType{"MeshDeformer", [](auto& t) {
  t.Field("myColliders", &MeshDeformer::myColliders,
      "The colliders whose hits ripple this mesh; empty: the character's active colliders, taken on the first frame");
}};
}  // namespace
