/*
 * Clones templates up front and lends the copies out, so that a request rarely has to clone. A
 * copy sits either in the free list of its type or in the active list: HandOut moves it from the
 * first to the second, and Push moves it back. One index names a type in the template list, the
 * free lists and the priority bands alike. OnCreate must have sized the free lists before anything
 * is pulled, and a weighted draw also needs the bands from CalculatePriority.
 */
#include "gameplay/PreLoadedPrefab.h"

#include <algorithm>
#include <string>

#include "core/MathFunction.h"
#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"

namespace com::orvane::gameplay {

namespace {

const engine::RegisterRecord<PrefabInfo> kPrefabInfoType{"PrefabInfo", [](auto& t) {
  t.Field("ratioOfSpawn", &PrefabInfo::ratioOfSpawn,
      "The template's weight in random draws and its share of the copies made at start");
  t.Field("prefabReference", &PrefabInfo::prefabReference, "The template the pool makes copies of");
}};

const engine::RegisterComponent<PreLoadedPrefab> kPreLoadedPrefabType{"PreLoadedPrefab", [](auto& t) {
  t.Field("numberOfPrefabForEachType", &PreLoadedPrefab::numberOfPrefabForEachType,
      "Copies made at start, shared out by the types' ratios");
  t.Field("prefabInfoReferences", &PreLoadedPrefab::prefabInfoReferences, "The templates the pool holds copies of");
}};

// Copies a type gets up front: its weight times the base count, truncated. Weights beyond any
// sensible count (or not numbers) make none rather than overflow the conversion.
int StockOf(float ratio, int base) {
  // A ratio of 0.25 with a base of 10 gives 2.5, so two copies; 0.05 gives 0.5, so none, and the
  // first request for that type makes its copy.
  const float n = ratio * static_cast<float>(base);
  return n >= 1.0f && n < 1.0e6f ? static_cast<int>(n) : 0;
}

}  // namespace

void PreLoadedPrefab::OnCreate() {
  m_ListOfActivePreloadedPrefab.clear();
  m_ListOfPreloadedPrefab.assign(prefabInfoReferences.size(), {});
  for (std::size_t i = 0; i < prefabInfoReferences.size(); ++i) {
    const int n = StockOf(prefabInfoReferences[i].ratioOfSpawn, numberOfPrefabForEachType);
    m_ListOfPreloadedPrefab[i].reserve(static_cast<std::size_t>(n));
    // A type without a template logs its error once per intended copy and leaves its free list
    // empty.
    for (int k = 0; k < n; ++k) CreateObject(static_cast<int>(i));
  }
}

// Adds one inactive copy to the free list of the type and hands nothing out. The index is checked
// against both lists because the template list is public and can change size after creation.
void PreLoadedPrefab::CreateObject(int t_PrefabIndex) {
  if (t_PrefabIndex < 0 || t_PrefabIndex >= static_cast<int>(m_ListOfPreloadedPrefab.size()) ||
      t_PrefabIndex >= static_cast<int>(prefabInfoReferences.size())) {
    engine::Log::Error("PreLoadedPrefab: no prefab type " + std::to_string(t_PrefabIndex));
    return;
  }
  const engine::SceneObject* prefab = prefabInfoReferences[static_cast<std::size_t>(t_PrefabIndex)].prefabReference.Get();
  if (!prefab) {
    engine::Log::Error("PreLoadedPrefab: prefab type " + std::to_string(t_PrefabIndex) + " has no template");
    return;
  }
  engine::SceneObject& copy = GetEngine().Clone(*prefab, Node().Position(), engine::Quat{});
  copy.SetActive(false);
  copy.Node().SetParent(&Node());
  // Zeroed after the parenting, so that the values are relative to the pool's node.
  copy.Node().SetLocalPosition({});
  copy.Node().SetLocalEulerAngles({});
  m_ListOfPreloadedPrefab[static_cast<std::size_t>(t_PrefabIndex)].push_back(&copy);
}

// Pushes one weight per template in list order, which lets Pop use a band's index as the type.
// Ratios changed later have no effect on draws until this runs again.
void PreLoadedPrefab::CalculatePriority() {
  std::vector<float> weights;
  weights.reserve(prefabInfoReferences.size());
  for (const PrefabInfo& info : prefabInfoReferences) weights.push_back(info.ratioOfSpawn);
  priorityBoundary = core::MathFunction::GetPriorityBound(weights);
}

engine::SceneObject* PreLoadedPrefab::PullPreloadedPrefab(engine::SceneObject* t_RequestedObject) {
  return t_RequestedObject ? PopSpeceficObject(t_RequestedObject) : Pop();
}

// Deactivation comes before the lookup in Push, so it also applies to an object the pool did not
// hand out.
void PreLoadedPrefab::PushPreloadedPrefab(engine::SceneObject& t_ObjectReference, bool t_IsDeactivateObject) {
  if (t_IsDeactivateObject) t_ObjectReference.SetActive(false);
  Push(t_ObjectReference);
}

engine::SceneObject* PreLoadedPrefab::Pop() {
  const float r = engine::CurrentRandom().Value();
  const int types = static_cast<int>(std::min(priorityBoundary.size(), m_ListOfPreloadedPrefab.size()));
  // Both ends of a band are inclusive and the first match wins, so a value on a boundary shared by
  // two bands goes to the lower index. Without bands the loop is skipped and the result is null.
  for (int i = 0; i < types; ++i) {
    const core::PriorityBound& band = priorityBoundary[static_cast<std::size_t>(i)];
    if (band.lowerPriority <= r && r <= band.higherPriority) return HandOut(i);
  }
  return nullptr;
}

// Matches the template by address. If a template is listed twice, the earlier entry serves the
// request.
engine::SceneObject* PreLoadedPrefab::PopSpeceficObject(const engine::SceneObject* t_ObjectRefrence) {
  if (!t_ObjectRefrence) return nullptr;
  for (std::size_t i = 0; i < prefabInfoReferences.size() && i < m_ListOfPreloadedPrefab.size(); ++i) {
    if (prefabInfoReferences[i].prefabReference.Get() == t_ObjectRefrence) return HandOut(static_cast<int>(i));
  }
  return nullptr;
}

engine::SceneObject* PreLoadedPrefab::HandOut(int type) {
  auto& free = m_ListOfPreloadedPrefab[static_cast<std::size_t>(type)];
  // Copies destroyed by other code are no longer the pool's.
  std::erase_if(free, [](const engine::Ref<engine::SceneObject>& o) { return !o || o->IsDestroyPending(); });
  if (free.empty()) CreateObject(type);
  // Still empty when CreateObject found no template.
  if (free.empty()) return nullptr;
  // Copies leave at the front and come back at the end, so the one that has been free longest goes
  // out first.
  engine::SceneObject* copy = free.front().Get();
  copy->SetActive(true);
  // The storage is kept: a pool that hands out and takes back every frame allocates nothing.
  free.erase(free.begin());
  // The type is stored with the copy so that Push knows which free list it belongs to.
  m_ListOfActivePreloadedPrefab.push_back({type, copy});
  return copy;
}

void PreLoadedPrefab::Push(engine::SceneObject& t_ObjectReference) {
  for (auto it = m_ListOfActivePreloadedPrefab.begin(); it != m_ListOfActivePreloadedPrefab.end(); ++it) {
    if (it->objectReference.Get() != &t_ObjectReference) continue;
    // The entry is read before it is erased, since erasing invalidates the iterator. A second push
    // of the same copy finds no entry, so a copy cannot be listed as free twice.
    m_ListOfPreloadedPrefab[static_cast<std::size_t>(it->t_IndexOfPreloadedPrefabList)].push_back(&t_ObjectReference);
    m_ListOfActivePreloadedPrefab.erase(it);
    return;
  }
}

// Can include copies destroyed elsewhere, because HandOut drops those only when the type is next
// requested.
int PreLoadedPrefab::FreeCount(int type) const {
  if (type < 0 || type >= static_cast<int>(m_ListOfPreloadedPrefab.size())) return 0;
  return static_cast<int>(m_ListOfPreloadedPrefab[static_cast<std::size_t>(type)].size());
}

}  // namespace com::orvane::gameplay
