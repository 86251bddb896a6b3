#pragma once
// A weighted picker of templates: GetObject returns one of its items' templates (not a copy),
// drawn by weight among the items that pass the level test and, when the caller gives a list, whose
// template is in it. The last one created holds `Instance`.
//
// The level test compares an item's requiredLevel with the caller's reference level: equal to it
// with spawnOnExactLevel, at most it otherwise. The picker knows no current level of its own, so
// callers pass theirs (a coin award passes its award level); the default is 0.

#include <span>
#include <vector>

#include "core/PriorityBound.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"

namespace com::orvane::gameplay {

struct Item {
  engine::Ref<engine::SceneObject> obstaclePrefab;
  int requiredLevel = 0;
  float spawnProbability = 0.0f;
};

class OnDemandPrefab final : public engine::ComponentOf<OnDemandPrefab> {
 public:
  static inline engine::Ref<OnDemandPrefab> Instance;

  // Editor values.
  bool spawnOnExactLevel = false;
  std::vector<Item> items;

  // Null t_RequestedObject: every item is a candidate. A single candidate is returned without a
  // draw; no candidate, or weights that hold no draw, give null.
  engine::SceneObject* GetObject(const std::vector<engine::SceneObject*>* t_RequestedObject, int t_ReferenceLevel = 0);

  bool PassesLevelTest(const Item& item, int referenceLevel) const {
    return spawnOnExactLevel ? item.requiredLevel == referenceLevel : item.requiredLevel <= referenceLevel;
  }

  // The band that holds r, walked from the last to the first with the upper end excluded; a draw
  // of exactly 1 falls in the top band. -1 when none holds it.
  static int PickBand(std::span<const core::PriorityBound> bands, float r);

  void OnCreate() override;

 private:
  // Kept between calls: a pick allocates nothing once they have grown.
  std::vector<int> m_Candidates;
  std::vector<float> m_Weights;
};

}  // namespace com::orvane::gameplay
