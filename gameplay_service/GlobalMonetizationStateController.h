#pragma once
// Holds the game's two timed offers, the coin-earning booster and the water-power booster: starts
// and stops both and answers whether each booster is on. One instance lives for the whole run.

#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "gameplay_service/UIMonetizationController.h"

namespace com::orvane::gameplay::service {

class GlobalMonetizationStateController final : public engine::ComponentOf<GlobalMonetizationStateController> {
 public:
  static inline engine::Ref<GlobalMonetizationStateController> Instance;

  // Editor values.
  engine::Ref<UIMonetizationController> earningBooster;
  engine::Ref<UIMonetizationController> waterPowerBooster;

  void StartMonetization();
  void StopMonetization();
  // From the stored flag, whether or not the offer's routine runs; false without the offer.
  bool IsCoinEarnBoostEnabled() const;
  bool IsWaterBoostEnabled() const;

  void OnCreate() override;
};

}  // namespace com::orvane::gameplay::service
