#pragma once
// The one gateway to the publisher's analytics: level-started and level-complete events with the
// level value and no score. One instance lives for the whole run.

#include "engine/object/Component.h"
#include "engine/object/Handle.h"

namespace engine {
class Analytics;
}

class PellKitManager final : public engine::ComponentOf<PellKitManager> {
 public:
  static inline engine::Ref<PellKitManager> Instance;

  void LevelStarted(int t_LevelNumber);
  void LevelCompleted(int t_LevelNumber);

  void OnCreate() override;

 private:
  // The engine's analytics service; logs once when it is missing.
  engine::Analytics* Service();

  bool warnedNoAnalytics_ = false;
};
