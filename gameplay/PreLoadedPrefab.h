#pragma once
// An object pool. On creation it clones its share of copies of each template, keeps them inactive
// under itself and hands them out on request: a copy of a named template, or of a template drawn
// at random by weight. Callers give copies back; a type whose copies are all out grows by one copy
// per request. The pool never destroys a copy.

#include <vector>

#include "core/PriorityBound.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"

namespace com::orvane::gameplay {

struct PrefabInfo {
  float ratioOfSpawn = 0.0f;  // weight in the draw and share of numberOfPrefabForEachType
  engine::Ref<engine::SceneObject> prefabReference;
};

struct ActivePrefabInfo {
  int t_IndexOfPreloadedPrefabList = 0;
  engine::Ref<engine::SceneObject> objectReference;
};

class PreLoadedPrefab final : public engine::ComponentOf<PreLoadedPrefab> {
 public:
  // Editor values.
  int numberOfPrefabForEachType = 10;
  std::vector<PrefabInfo> prefabInfoReferences;

  // No template: a copy of a type drawn by weight (only after the pool's first frame). A template:
  // a copy of it. Null when there is none to give.
  engine::SceneObject* PullPreloadedPrefab(engine::SceneObject* t_RequestedObject = nullptr);
  void PushPreloadedPrefab(engine::SceneObject& t_ObjectReference, bool t_IsDeactivateObject = true);

  engine::SceneObject* Pop();
  engine::SceneObject* PopSpeceficObject(const engine::SceneObject* t_ObjectRefrence);
  // Takes a copy back (neither deactivated nor re-parented); anything the pool did not hand out is
  // ignored.
  void Push(engine::SceneObject& t_ObjectReference);
  void CreateObject(int t_PrefabIndex);
  void CalculatePriority();

  // Read-only state for tools and tests.
  int FreeCount(int type) const;
  int ActiveCount() const { return static_cast<int>(m_ListOfActivePreloadedPrefab.size()); }
  const std::vector<core::PriorityBound>& Bands() const { return priorityBoundary; }

  void OnCreate() override;
  void OnFirstFrame() override { CalculatePriority(); }

 private:
  engine::SceneObject* HandOut(int type);

  std::vector<std::vector<engine::Ref<engine::SceneObject>>> m_ListOfPreloadedPrefab;
  std::vector<ActivePrefabInfo> m_ListOfActivePreloadedPrefab;
  std::vector<core::PriorityBound> priorityBoundary;
};

}  // namespace com::orvane::gameplay
