/*
 * Drives the registered animators and skinned meshes of an engine. Of returns the installed system
 * or installs one, and the constructor and destructor add it to and remove it from the engine.
 * Advance runs the animators first, then skins the renderers or marks them stale.
 */
#include "engine/animation/AnimationSystem.h"

#include <algorithm>
#include <memory>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/mesh/SkinnedMesh.h"
#include "engine/object/SceneObject.h"

namespace engine {

AnimationSystem::AnimationSystem(Engine& engine) : engine_(engine) { engine_.AddSystem(*this); }

AnimationSystem::~AnimationSystem() { engine_.RemoveSystem(*this); }

AnimationSystem& AnimationSystem::Of(Engine& engine) {
  if (AnimationSystem* s = engine.Service<AnimationSystem>()) return *s;
  return engine.InstallService(std::make_unique<AnimationSystem>(engine));
}

void AnimationSystem::AddAnimator(Animator& a) { animators_.push_back(&a); }

void AnimationSystem::AddRenderer(SkinnedMesh& r) { renderers_.push_back(&r); }

void AnimationSystem::RemoveAnimator(Animator& a) {
  // The entry is nulled first and erased only outside Advance. Erasing entry 1 of 3 during the
  // loop would move entry 2 into its place, and the loop would step over it.
  std::replace(animators_.begin(), animators_.end(), &a, static_cast<Animator*>(nullptr));
  if (!advancing_) Compact(animators_);
}

void AnimationSystem::RemoveRenderer(SkinnedMesh& r) {
  std::replace(renderers_.begin(), renderers_.end(), &r, static_cast<SkinnedMesh*>(nullptr));
  if (!advancing_) Compact(renderers_);
}

template <class T>
void AnimationSystem::Compact(std::vector<T*>& list) {
  list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
}

void AnimationSystem::SceneLoaded(int sceneId) {
  for (size_t i = 0; i < animators_.size(); ++i) {
    Animator* a = animators_[i];
    if (!a || a->IsDestroyed() || !a->IsActiveAndEnabled() || a->Object().Scene() != sceneId) continue;
    engine_.CallHook(*a, "Bind", [a] { a->BindIfUnbound(); });
  }
}

void AnimationSystem::Advance(float gameDelta) {
  advancing_ = true;
  // Indices, not iterators: an animation event may create animators.
  for (size_t i = 0; i < animators_.size(); ++i) {
    // The size is reread on each turn, so an animator added by an event is reached in this same
    // pass.
    Animator* a = animators_[i];
    if (!a || a->IsDestroyed() || !a->IsActiveAndEnabled()) continue;
    engine_.CallHook(*a, "Advance", [a, gameDelta] { a->Advance(gameDelta); });
  }
  for (size_t i = 0; i < renderers_.size(); ++i) {
    SkinnedMesh* r = renderers_[i];
    if (!r || r->IsDestroyed() || !r->IsActiveAndEnabled()) continue;
    // The first skinning takes the bind poses, so it cannot wait for a later pose.
    if (r->HasBindPoses()) {
      r->MarkStale();
    } else {
      engine_.CallHook(*r, "Skin", [r] { r->Skin(); });
    }
  }
  advancing_ = false;
  // Drops the entries nulled during the loops, once no index is in use.
  Compact(animators_);
  Compact(renderers_);
}

}  // namespace engine
