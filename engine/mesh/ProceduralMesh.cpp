/*
 * Turns the component's shape fields into a mesh and hands it to the StaticMesh on the same
 * object, which is added if missing. This runs on creation; later changes to the fields, colour
 * included, show after another Rebuild().
 */
#include "engine/mesh/ProceduralMesh.h"

#include <memory>

#include "engine/mesh/PrimitiveMeshes.h"
#include "engine/mesh/StaticMesh.h"
#include "engine/object/SceneObject.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

// Puts a new mesh in place instead of writing into the old one, so others sharing the old mesh
// keep it. An instance the StaticMesh had made for itself is replaced, along with its edits.
void ProceduralMesh::Rebuild() {
  Mesh mesh;
  switch (shape) {
    case PrimitiveShape::Box: mesh = MakeBoxMesh(size); break;
    // Multiplying before dividing keeps the integer result useful: 16 segments give 12 rings, and
    // 10 give 7, where 3 / 4 first would give 0.
    case PrimitiveShape::Sphere: mesh = MakeSphereMesh(radius, segments, segments * 3 / 4); break;
    case PrimitiveShape::Capsule: mesh = MakeCapsuleMesh(radius, height, segments, segments / 2); break;
    case PrimitiveShape::Plane: mesh = MakePlaneMesh({size.x, size.z}); break;
  }
  SceneObject& o = Object();
  StaticMesh* drawn = o.GetComponent<StaticMesh>();
  if (!drawn) drawn = &o.AddComponent<StaticMesh>();
  drawn->SetSharedMesh(std::make_shared<Mesh>(std::move(mesh)));
  drawn->color = color;
}

const RegisterEnum<PrimitiveShape> kPrimitiveShapeType{"PrimitiveShape",
                                                       {{"Box", PrimitiveShape::Box},
                                                        {"Sphere", PrimitiveShape::Sphere},
                                                        {"Capsule", PrimitiveShape::Capsule},
                                                        {"Plane", PrimitiveShape::Plane}}};

const RegisterComponent<ProceduralMesh> kProceduralMeshType{"ProceduralMesh", [](auto& t) {
  t.Field("shape", &ProceduralMesh::shape, "Box, Sphere, Capsule or Plane");
  t.Field("size", &ProceduralMesh::size, "Box: its extents; Plane: size.x by size.z (world units)");
  t.Field("radius", &ProceduralMesh::radius, "Sphere and capsule radius, world units");
  t.Field("height", &ProceduralMesh::height, "Capsule height, world units");
  t.Field("segments", &ProceduralMesh::segments, "Divisions around a sphere or capsule (more: rounder)");
  t.Field("color", &ProceduralMesh::color, "Colour the mesh is drawn in");
}};

}  // namespace engine
