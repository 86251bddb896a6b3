#pragma once

namespace com::orvane::core {

// One entry's share of 0..1 for a weighted random pick: the entry is chosen when the drawn number
// lies between lowerPriority and higherPriority.
struct PriorityBound {
  float lowerPriority = 0.0f;
  float higherPriority = 0.0f;
};

}  // namespace com::orvane::core
