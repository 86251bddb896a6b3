#pragma once
// A light from far away, like the sun: it shines along its node's forward direction with one
// colour and intensity everywhere. The first active one in the scene is the scene's main light,
// which the window's renderer lights every surface with (on top of its ambient term); a scene
// without one shows the ambient term alone.

#include "engine/math/Color.h"
#include "engine/math/Vec3.h"
#include "engine/object/Component.h"

namespace engine {

class Engine;

class DirectionalLight final : public ComponentOf<DirectionalLight> {
 public:
  // Editor fields.
  Color color = Color::White();
  float intensity = 1.0f;

  // The way the light travels, in world space.
  Vec3 Direction() const;

  // The first light of an active object that is itself enabled, in creation order; null when none.
  static DirectionalLight* Main(const Engine& engine);
};

}  // namespace engine
