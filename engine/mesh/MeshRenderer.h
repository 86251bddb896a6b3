#pragma once
// Draws the MeshFilter's mesh on the same object with the node's world transform, in one colour.

#include "engine/math/Color.h"
#include "engine/object/Component.h"

namespace engine {

class MeshFilter;

class MeshRenderer : public ComponentOf<MeshRenderer> {
 public:
  Color color = Color::White();
  bool visible = true;

  // The filter beside this renderer (null when there is none).
  MeshFilter* Filter() const;
};

}  // namespace engine
