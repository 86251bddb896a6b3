#pragma once
// How a nav mesh is cut from level geometry. Every length is in world units (metres), angles in
// degrees. The defaults suit human-sized characters on arena floors.

namespace engine {

struct NavMeshBuildSettings {
  // The agent the mesh is made for: walls are pushed back by its radius, ceilings lower than its
  // height close the floor beneath them, and steps up to its climb are walkable.
  float agentRadius = 0.3f;
  float agentHeight = 1.8f;
  float agentMaxClimb = 0.3f;
  float agentMaxSlope = 45.0f;

  // Voxel size. The cell height is kept small so that heights on the mesh match flat floors
  // exactly (floors at whole multiples of it above the lowest vertex come out exact; any other
  // floor within half a cell height).
  float cellSize = 0.1f;
  float cellHeight = 0.02f;

  // Walkable islands smaller than a square of this side are dropped; regions smaller than a square
  // of the merge side are merged into their neighbours.
  float regionMinSize = 0.8f;
  float regionMergeSize = 2.0f;

  // Outline simplification: longest border edge (0 for no limit) and how far it may stray.
  float edgeMaxLength = 12.0f;
  float edgeMaxError = 0.13f;

  // Height detail: surface samples this far apart; a sample is kept when the coarse mesh is off by
  // more than the error. Small enough that the detail mesh follows flat floors and ramps.
  float detailSampleDistance = 0.6f;
  float detailSampleMaxError = 0.02f;
};

}  // namespace engine
