#pragma once
// A solid built in code on creation: fills and colours the StaticMesh beside it (adding one when
// the object has none).

#include "engine/math/Color.h"
#include "engine/math/Vec3.h"
#include "engine/object/Component.h"

namespace engine {

enum class PrimitiveShape { Box, Sphere, Capsule, Plane };

class ProceduralMesh : public ComponentOf<ProceduralMesh> {
 public:
  // Editor fields. Box: size; Plane: size.x by size.z; Sphere: radius; Capsule: radius and height.
  PrimitiveShape shape = PrimitiveShape::Box;
  Vec3 size = Vec3::One();
  float radius = 0.5f;
  float height = 2.0f;
  int segments = 16;
  Color color = Color::White();

  ProceduralMesh() = default;
  ProceduralMesh(PrimitiveShape s, Vec3 sz, Color c = Color::White()) : shape(s), size(sz), color(c) {}
  ProceduralMesh(PrimitiveShape s, float r, float h, Color c = Color::White())
      : shape(s), radius(r), height(h), color(c) {}

  void OnCreate() override { Rebuild(); }
  // Builds the mesh again from the fields (after changing them in code).
  void Rebuild();
};

}  // namespace engine
