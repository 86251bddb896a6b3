/*
 * Picks one template in two stages: GetObject filters the items into m_Candidates, then draws
 * among them by weight. The weights become bands through GetPriorityBound, a random number selects
 * a band through PickBand, and the band's index leads back through m_Candidates to the item. Both
 * member lists are scratch space, cleared before each use.
 */
#include "gameplay/OnDemandPrefab.h"

#include <algorithm>

#include "core/MathFunction.h"
#include "engine/app/Application.h"
#include "engine/object/SingleInstance.h"
#include "engine/reflect/TypeRegistry.h"

namespace com::orvane::gameplay {

namespace {

const engine::RegisterRecord<Item> kItemType{"com.orvane.gameplay.Item", [](auto& t) {
  t.Field("obstaclePrefab", &Item::obstaclePrefab, "The template this item hands out");
  t.Field("requiredLevel", &Item::requiredLevel,
      "Level test for the item: at most the caller's level (or equal, with spawnOnExactLevel)");
  t.Field("spawnProbability", &Item::spawnProbability, "The item's weight in the draw among the items that pass");
}};

const engine::RegisterComponent<OnDemandPrefab> kOnDemandPrefabType{"OnDemandPrefab", [](auto& t) {
  t.Field("spawnOnExactLevel", &OnDemandPrefab::spawnOnExactLevel,
      "Items pass only at exactly their requiredLevel, not at any level above it");
  t.Field("items", &OnDemandPrefab::items, "The templates to pick from, with their levels and weights");
}};

}  // namespace

void OnDemandPrefab::OnCreate() { engine::single_instance::LastWins(Instance, *this); }

engine::SceneObject* OnDemandPrefab::GetObject(const std::vector<engine::SceneObject*>* t_RequestedObject,
                                               int t_ReferenceLevel) {
  m_Candidates.clear();
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    const Item& item = items[static_cast<std::size_t>(i)];
    // Templates are matched by address, so a copy of a template in the caller's list does not
    // count. An empty list, unlike a null one, lets no item through.
    if (t_RequestedObject &&
        std::find(t_RequestedObject->begin(), t_RequestedObject->end(), item.obstaclePrefab.Get()) ==
            t_RequestedObject->end())
      continue;
    if (PassesLevelTest(item, t_ReferenceLevel)) m_Candidates.push_back(i);
  }
  if (m_Candidates.empty()) return nullptr;
  if (m_Candidates.size() == 1) return items[static_cast<std::size_t>(m_Candidates[0])].obstaclePrefab.Get();

  m_Weights.clear();
  // Filled in candidate order, because the band index is used below as an index into m_Candidates,
  // not into `items`. If items 1 and 4 passed, band 1 means item 4.
  for (int i : m_Candidates) m_Weights.push_back(items[static_cast<std::size_t>(i)].spawnProbability);
  const std::vector<core::PriorityBound> bands = core::MathFunction::GetPriorityBound(m_Weights);
  const int a = PickBand(bands, engine::CurrentRandom().Value());
  return a < 0 ? nullptr : items[static_cast<std::size_t>(m_Candidates[static_cast<std::size_t>(a)])].obstaclePrefab.Get();
}

int OnDemandPrefab::PickBand(std::span<const core::PriorityBound> bands, float r) {
  // From the last band to the first; each holds its lower end, not its upper.
  for (int a = static_cast<int>(bands.size()) - 1; a >= 0; --a) {
    const core::PriorityBound& band = bands[static_cast<std::size_t>(a)];
    // With bands 0 to 0.25 and 0.25 to 1, a draw of 0.25 falls in the second. A band whose ends
    // are equal holds nothing, so it cannot be picked here.
    if (band.lowerPriority <= r && r < band.higherPriority) return a;
  }
  if (r != 1.0f) return -1;
  // A draw of exactly 1 belongs to the band that reaches 1, the top one.
  int top = -1;
  for (int a = 0; a < static_cast<int>(bands.size()); ++a) {
    const core::PriorityBound& band = bands[static_cast<std::size_t>(a)];
    // Bands without width are passed over, so an item with no share cannot win on a draw of 1.
    // Between bands that end at the same height, the first is kept.
    if (band.higherPriority > band.lowerPriority &&
        (top < 0 || band.higherPriority > bands[static_cast<std::size_t>(top)].higherPriority))
      top = a;
  }
  return top;
}

}  // namespace com::orvane::gameplay
