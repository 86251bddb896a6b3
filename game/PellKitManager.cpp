/*
 * Passes level-started and level-completed calls on to the engine's analytics service, which is
 * looked up afresh for every event. When no service is installed the event is dropped, and neither
 * it nor earlier ones are kept for later.
 */
#include "game/PellKitManager.h"

#include "engine/analytics/Analytics.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/object/SingleInstance.h"
#include "engine/reflect/TypeRegistry.h"

void PellKitManager::OnCreate() { engine::single_instance::FirstWinsAndSurvives(Instance, *this); }

engine::Analytics* PellKitManager::Service() {
  engine::Analytics* analytics = GetEngine().Service<engine::Analytics>();
  // The flag is set before logging and stays set, so ten unsent events on this instance still
  // leave one warning.
  if (!analytics && !warnedNoAnalytics_) {
    warnedNoAnalytics_ = true;
    engine::Log::Warning("PellKitManager: no analytics service installed, level events are not sent");
  }
  return analytics;
}

void PellKitManager::LevelStarted(int t_LevelNumber) {
  if (engine::Analytics* analytics = Service()) analytics->LevelStarted(t_LevelNumber);
}

void PellKitManager::LevelCompleted(int t_LevelNumber) {
  if (engine::Analytics* analytics = Service()) analytics->LevelCompleted(t_LevelNumber);
}

namespace {

const engine::RegisterComponent<PellKitManager> kPellKitManagerType{"PellKitManager", [](auto& t) {
  t.Method("LevelStarted", &PellKitManager::LevelStarted);
  t.Method("LevelCompleted", &PellKitManager::LevelCompleted);
}};

}  // namespace
