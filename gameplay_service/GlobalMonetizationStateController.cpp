/*
 * Passes start and stop on to two booster offers and answers, for each, whether its boost is on.
 * The offers are looked up again at each call and a missing one is skipped, so either may be left
 * unset. No state is kept here: the answers come from the flags the offers store.
 */
#include "gameplay_service/GlobalMonetizationStateController.h"

#include "engine/object/SingleInstance.h"
#include "engine/reflect/TypeRegistry.h"

namespace com::orvane::gameplay::service {
namespace {

const engine::RegisterComponent<GlobalMonetizationStateController> kGlobalMonetizationStateControllerType{
    "GlobalMonetizationStateController", [](auto& t) {
      t.Field("earningBooster", &GlobalMonetizationStateController::earningBooster,
          "The coin-earning booster's offer, started and stopped with the others");
      t.Field("waterPowerBooster", &GlobalMonetizationStateController::waterPowerBooster,
          "The water-power booster's offer, started and stopped with the others");
      t.Method("StartMonetization", &GlobalMonetizationStateController::StartMonetization);
      t.Method("StopMonetization", &GlobalMonetizationStateController::StopMonetization);
    }};

}  // namespace

void GlobalMonetizationStateController::OnCreate() { engine::single_instance::FirstWinsAndSurvives(Instance, *this); }

// Calling this twice changes nothing while the offers run, since each ignores a start when it is
// already started.
void GlobalMonetizationStateController::StartMonetization() {
  if (UIMonetizationController* offer = earningBooster.Get()) offer->StartMonetizationController();
  if (UIMonetizationController* offer = waterPowerBooster.Get()) offer->StartMonetizationController();
}

// This ends the offers' cycles, not a boost already won: its stored flag is left alone, so the two
// queries below can still return true afterwards.
void GlobalMonetizationStateController::StopMonetization() {
  if (UIMonetizationController* offer = earningBooster.Get()) offer->StopMonetizationController();
  if (UIMonetizationController* offer = waterPowerBooster.Get()) offer->StopMonetizationController();
}

bool GlobalMonetizationStateController::IsCoinEarnBoostEnabled() const {
  const UIMonetizationController* offer = earningBooster.Get();
  return offer && offer->IsMonetizationActive();
}

bool GlobalMonetizationStateController::IsWaterBoostEnabled() const {
  const UIMonetizationController* offer = waterPowerBooster.Get();
  return offer && offer->IsMonetizationActive();
}

}  // namespace com::orvane::gameplay::service
