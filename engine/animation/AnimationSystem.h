#pragma once
// Advances the animators and skins the skinned meshes, once a frame in the engine's advance phase
// (after every-frame hooks and routines, before late-frame hooks): first every enabled animator on
// an active object, in creation order, then every skinned renderer, so skinning sees this frame's
// bone poses and the mesh writes of this frame's hooks and routines.
//
// The animators of a loaded scene are bound when the load ends, not at their first advance.
//
// One per engine, installed as a service by the first animator or skinned renderer created.

#include <vector>

#include "engine/core/EngineSystem.h"

namespace engine {

class Animator;
class Engine;
class SkinnedMesh;

class AnimationSystem final : public EngineSystem {
 public:
  explicit AnimationSystem(Engine& engine);
  ~AnimationSystem() override;
  AnimationSystem(const AnimationSystem&) = delete;
  AnimationSystem& operator=(const AnimationSystem&) = delete;

  // The engine's animation system, installed (and joined to the frame) on first use.
  static AnimationSystem& Of(Engine& engine);

  void AddAnimator(Animator& a);
  void RemoveAnimator(Animator& a);
  void AddRenderer(SkinnedMesh& r);
  void RemoveRenderer(SkinnedMesh& r);

  void Advance(float gameDelta) override;
  void SceneLoaded(int sceneId) override;

 private:
  template <class T>
  static void Compact(std::vector<T*>& list);

  Engine& engine_;
  std::vector<Animator*> animators_;  // creation order; null once removed during a pass
  std::vector<SkinnedMesh*> renderers_;
  bool advancing_ = false;
};

}  // namespace engine
