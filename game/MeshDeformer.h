#pragma once
// The impact ripple on an enemy's skinned mesh: vertices within the impact radius are pushed along
// the punch direction by a damped sine wave. The component owns a private copy of the mesh and
// registers its character's colliders with the punch code so a struck collider leads here. Each
// frame only the vertices within the impact radius move, and only the normals their triangles feed
// are recomputed, all written in place into the mesh; once the wave has died down to nothing
// visible the mesh goes back to rest and the ripple costs nothing more. The arrays are sized once,
// on the first frame; animating allocates nothing.

#include <memory>
#include <span>
#include <vector>

#include "engine/math/Vec3.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/routine/FrameRoutine.h"
#include "game/MeshDeformerPatch.h"

namespace engine {
class Collider;
class Mesh;
class SkinnedMesh;
}  // namespace engine

class MeshDeformer final : public engine::ComponentOf<MeshDeformer> {
 public:
  static constexpr float AmpDamping_HalfLife = 0.1f;  // seconds of game time
  static constexpr float frequency = 2.5f;            // cycles per second of game time
  static constexpr float kAmplitudeDivisor = 450.0f;
  static constexpr float kRestDelaySeconds = 1.25f;
  // A wave whose swing can no longer reach this far (world units) is over: the mesh goes to rest.
  static constexpr float kStillDistance = 1e-5f;

  std::vector<engine::Ref<engine::Collider>> myColliders;  // filled on the first frame when empty
  int deformerCount = 0;  // ripples started minus resets run; animates only while above 0

  // Starts a ripple at a world point. `normal` is the direction the vertices move against.
  void AddDeformingForce(engine::Vec3 point, engine::Vec3 normal, float waveAmplitude, float impactRadius);
  // Puts the mesh back to rest 1.25 s of game time from now, unless another ripple is still owed.
  void DeactivateVertexMotion();

  // The private mesh copy (null before the first frame or without a renderer) and the arrays.
  engine::Mesh* DeformingMesh() const { return deformingMesh.get(); }
  std::span<const engine::Vec3> OriginalVertices() const { return originalVertices; }
  std::span<const engine::Vec3> DeformDirections() const { return deformDirection; }
  std::span<const float> DeformAmplitudes() const { return deformAmplitude; }
  // Whether a ripple still moves vertices (false once it has died down or been reset).
  bool Rippling() const { return rippleStarted || !livePatch.Empty(); }

  void OnFirstFrame() override;
  void OnUpdate() override;

 private:
  void RegisterColliders();
  void TakeMeshCopy();
  void Animate();
  // Back to rest at once: the live ripple's vertices and normals, written to the mesh.
  void Settle();
  engine::FrameRoutine ResetRoutine();

  std::shared_ptr<engine::Mesh> deformingMesh;
  std::vector<engine::Vec3> originalVertices;
  std::vector<engine::Vec3> deformDirection;
  std::vector<float> deformAmplitude;
  double deformStartTime = 0.0;
  engine::Ref<engine::SkinnedMesh> skinnedMesh;

  // What the latest ripple moves (filled when it starts), what the mesh shows moved now, and the
  // geometry of both. `rippleStarted`: the latest ripple has not been animated yet.
  MeshPatchGeometry patchGeometry;
  MeshPatch nextPatch;
  MeshPatch livePatch;
  bool rippleStarted = false;
  float peakSwing = 0.0f;     // the largest displacement the latest ripple can give (mesh units)
  float stillSwing = 0.0f;    // kStillDistance in mesh units

  // Scratch values of the per-vertex loops, kept here so the loops allocate nothing.
  engine::Vec3 dist_vec, v_disp, v_orgn, deformDir, VtoP, VtoP_norm;
  float multiplierV = 0.0f, deltaTime = 0.0f, attenuatedAmp = 0.0f, mag_VtoP = 0.0f, r = 0.0f,
        attenuatedForce = 0.0f, sine = 0.0f, vel = 0.0f;

  engine::RoutineId resetRoutine;
};
