/*
 * Checks how a switch kept in the key-value store decides whether taps reach the device. Each test
 * adds the controller to an engine, taps, and reads the requests recorded by the engine's
 * vibration service. Since the switch lives in the store, a test can set it before the controller
 * is made, read it back after a toggle, or carry it to a second engine through a folder on disk.
 */
#include "gameplay/HapticFeedbackController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "GameplayTestSupport.h"
#include "engine/device/Vibration.h"

namespace {

using com::orvane::gameplay::test::GameplayEngine;

std::size_t Vibrations(engine::Engine& engine) { return engine::Vibration::Of(engine).RequestCount(); }

TEST(HapticFeedbackController, TheStoredSwitchTable) {
  struct Row {
    const char* name;
    std::optional<int> stored;
    // A missing key counts as on, but among stored values only 1 does: 2 and -1 read as off, so a
    // plain non-zero check would fail these rows.
    bool enabled;
  };
  const Row rows[] = {{"no key", std::nullopt, true}, {"1", 1, true},   {"0", 0, false},
                      {"2", 2, false},                {"-1", -1, false}, {"a large value", 1 << 30, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    GameplayEngine f;
    if (r.stored) f.store.SetInt("IS_HAPTIC_FEEDBACK_ENABLED", *r.stored);
    auto& haptics = f.Make<HapticFeedbackController>("haptics");
    EXPECT_EQ(haptics.IsHapticFeedbackEnabled(), r.enabled);
    haptics.TapVibrate();
    EXPECT_EQ(Vibrations(f.engine), r.enabled ? 1u : 0u);
    // The other kinds of tap read the switch and never vibrate.
    haptics.TapVibrateCustom();
    haptics.TapVibratePattern();
    haptics.TapCancelVibrate();
    haptics.TapPopVibrate();
    haptics.TapPeekVibrate();
    haptics.TapNopeVibrate();
    EXPECT_EQ(Vibrations(f.engine), r.enabled ? 1u : 0u);
  }
}

TEST(HapticFeedbackController, TapVibrateAsksTheDeviceForOneDefaultVibration) {
  GameplayEngine f;
  auto& haptics = f.Make<HapticFeedbackController>("haptics");
  f.engine.RunFrames(2);
  haptics.TapVibrate();
  // Held by reference so that the last check sees later requests too: the first tap and the tap
  // after switching back on make two, and the tap while off adds none.
  const auto& requests = engine::Vibration::Of(f.engine).Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].milliseconds, engine::Vibration::kDefaultMilliseconds);
  EXPECT_EQ(requests[0].frame, 2u);
  haptics.DisableHapticFeedback();
  EXPECT_EQ(f.store.GetInt("IS_HAPTIC_FEEDBACK_ENABLED", -1), 0);
  haptics.TapVibrate();
  haptics.EnableHapticFeedback();
  EXPECT_EQ(f.store.GetInt("IS_HAPTIC_FEEDBACK_ENABLED", -1), 1);
  haptics.TapVibrate();
  EXPECT_EQ(requests.size(), 2u);
}

TEST(HapticFeedbackController, SwitchedOffStaysOffAfterARestart) {
  const std::filesystem::path folder =
      std::filesystem::path(BOXING_TEST_BINARY_DIR) / "haptic-restart";
  // Anything left by an interrupted run could preset the switch, so the folder is emptied before
  // the first engine opens it.
  std::filesystem::remove_all(folder);
  com::orvane::gameplay::test::QuietLog quiet;
  {
    // This engine lives in an inner scope so that it is gone before the second one opens the same
    // folder.
    engine::Engine engine;
    engine::Application::Install(engine, {.dataFolder = folder});
    engine.CreateObject("haptics").AddComponent<HapticFeedbackController>().DisableHapticFeedback();
    engine.RunFrame();
    engine.NotifyQuit();
  }
  engine::Engine engine;
  engine::Application::Install(engine, {.dataFolder = folder});
  auto& haptics = engine.CreateObject("haptics").AddComponent<HapticFeedbackController>();
  EXPECT_FALSE(haptics.IsHapticFeedbackEnabled());
  haptics.TapVibrate();
  EXPECT_EQ(Vibrations(engine), 0u);
  std::filesystem::remove_all(folder);
}

TEST(HapticFeedbackController, TheFirstControllerSurvivesAndLaterCopiesRemoveThemselves) {
  GameplayEngine f;
  auto& first = f.Make<HapticFeedbackController>("first");
  f.Make<HapticFeedbackController>("second");
  f.engine.RunFrame();
  EXPECT_EQ(HapticFeedbackController::Instance.Get(), &first);
  EXPECT_EQ(f.engine.FindObject("second"), nullptr);
  EXPECT_TRUE(first.Object().SurvivesSceneLoads());
}

}  // namespace
