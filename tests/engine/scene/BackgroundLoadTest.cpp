/*
 * Checks that a background scene load reports its progress, holds the new scene back until
 * activation is allowed, and refuses a name that was not registered.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

TEST(BackgroundLoad, ProgressStopsAtNineTenthsUntilActivationIsAllowed) {
  Engine engine;
  engine.Scenes().Register("Next", [](Engine& e) { e.CreateObject("loaded"); });
  engine.Scenes().SetBackgroundLoadFrames(4);
  auto op = engine.Scenes().LoadSceneAsync("Next");
  ASSERT_TRUE(op);
  op->SetAllowSceneActivation(false);
  std::vector<float> seen;
  for (int i = 0; i < 6; ++i) {
    engine.RunFrame();
    seen.push_back(op->Progress());
  }
  // Four load frames share the first 0.9, so each adds 0.225. The last two values show it waiting
  // there.
  const float expected[] = {0.225f, 0.45f, 0.675f, 0.9f, 0.9f, 0.9f};
  for (size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], expected[i], 1e-6f) << i;
  EXPECT_EQ(engine.FindObject("loaded"), nullptr);
  op->SetAllowSceneActivation(true);
  // Allowing activation takes effect in the next frame, which creates the scene's objects.
  engine.RunFrame();
  EXPECT_TRUE(op->IsDone());
  EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
  EXPECT_NE(engine.FindObject("loaded"), nullptr);
  EXPECT_EQ(engine.Scenes().ActiveSceneName(), "Next");
}

TEST(BackgroundLoad, AnUnknownSceneIsRefusedAtOnce) {
  Engine engine;
  LogCapture log;
  Log::SetConsoleEnabled(false);
  EXPECT_EQ(engine.Scenes().LoadSceneAsync("Nowhere"), nullptr);
  EXPECT_FALSE(engine.Scenes().LoadScene("Nowhere"));
  Log::SetConsoleEnabled(true);
  // The asynchronous and the direct load each log the message once.
  EXPECT_EQ(log.Count("Scene 'Nowhere' cannot be loaded"), 2);
}

}  // namespace
}  // namespace engine
