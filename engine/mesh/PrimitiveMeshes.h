#pragma once
// Simple solids built in code, so that scenes need no model files. Every mesh is centred on its own
// origin (the plane lies in x-z), carries analytic normals and winds its triangles so that
// Cross(b - a, c - a) points out of the surface.

#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/mesh/Affine3.h"
#include "engine/mesh/Mesh.h"

namespace engine {

Mesh MakeBoxMesh(Vec3 size);
Mesh MakeSphereMesh(float radius, int segments = 16, int rings = 12);
// Along y; height is the full length including both caps (at least 2 x radius).
Mesh MakeCapsuleMesh(float radius, float height, int segments = 16, int rings = 8);
// Facing +y; size.x along x, size.y along z.
Mesh MakePlaneMesh(Vec2 size, int subdivisions = 1);

// Moves the vertices by m; normals follow with the inverse transpose, so scaled solids stay lit right.
void TransformMesh(Mesh& mesh, const Affine3& m);

}  // namespace engine
