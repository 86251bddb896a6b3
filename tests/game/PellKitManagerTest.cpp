/*
 * Drives the component through a real engine and judges it by what it leaves behind: events in an
 * in-memory analytics service, lines in a log capture, and the static Instance handle. Two tests
 * differ in whether that service is installed before the level calls, and the third loads one
 * scene twice to see which component is left.
 */
#include <gtest/gtest.h>

#include "engine/analytics/Analytics.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "game/PellKitManager.h"

namespace {

TEST(PellKitManager, SendsLevelEventsWithTheLevelAndNoScore) {
  engine::Engine engine;
  engine::Analytics& analytics = engine.InstallService(engine::Analytics::InMemory());
  auto& pellkit = engine.CreateObject("pellkit").AddComponent<PellKitManager>();
  EXPECT_EQ(PellKitManager::Instance.Get(), &pellkit);
  pellkit.LevelStarted(3);
  pellkit.LevelCompleted(3);
  ASSERT_EQ(analytics.Events().size(), 2u);
  EXPECT_EQ(analytics.Events()[0].event, engine::kLevelStartedEvent);
  EXPECT_EQ(analytics.Events()[0].level, 3);
  EXPECT_FALSE(analytics.Events()[0].score.has_value());
  EXPECT_EQ(analytics.Events()[1].event, engine::kLevelCompletedEvent);
}

TEST(PellKitManager, WithoutTheServiceLogsOnceAndGoesOn) {
  engine::Log::SetConsoleEnabled(false);
  engine::LogCapture log;
  engine::Engine engine;
  auto& pellkit = engine.CreateObject("pellkit").AddComponent<PellKitManager>();
  pellkit.LevelStarted(1);
  pellkit.LevelCompleted(1);
  // Two calls without a service give one line, so the report must not be repeated per call.
  EXPECT_EQ(log.Lines().size(), 1u);
  engine::Log::SetConsoleEnabled(true);
}

TEST(PellKitManager, FirstInstanceSurvivesScenesAndCopiesRemoveThemselves) {
  engine::Engine engine;
  engine.Scenes().Register("Level1", [](engine::Engine& e) { e.CreateObject("pellkit").AddComponent<PellKitManager>(); });
  engine.Scenes().LoadNow(engine, "Level1", engine::SceneLoadMode::Replace);
  PellKitManager* first = PellKitManager::Instance.Get();
  ASSERT_NE(first, nullptr);
  // The scene's builder runs again and adds a second manager. One survivor that is still first
  // shows that the newcomer went.
  engine.Scenes().LoadScene("Level1");
  engine.RunFrames(2);
  EXPECT_EQ(PellKitManager::Instance.Get(), first);
  std::vector<PellKitManager*> all;
  engine.FindComponents(all);
  EXPECT_EQ(all.size(), 1u);
}

}  // namespace
