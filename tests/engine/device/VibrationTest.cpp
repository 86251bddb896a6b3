/*
 * Covers Vibration, which lists its requests whether or not a motor feels them: first with no
 * motor, then with a fake one that notes the durations it is given.
 */
#include "engine/device/Vibration.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

struct FakeMotor final : VibrationMotor {
  // Owned by the test. The motor itself is handed over to Vibration, so the test reads the results
  // through this vector.
  std::vector<int>* felt;
  explicit FakeMotor(std::vector<int>* f) : felt(f) {}
  bool Vibrate(int milliseconds) override {
    felt->push_back(milliseconds);
    return true;
  }
};

TEST(Vibration, HeadlessRequestsAreRecordedAndTheMissingDeviceIsLoggedOnce) {
  Log::SetConsoleEnabled(false);
  LogCapture log;
  Engine engine;
  Vibration& vibration = Vibration::Of(engine);
  EXPECT_EQ(&Vibration::Of(engine), &vibration);  // installed once
  vibration.Vibrate();
  // Moves the frame count on to 3, which the second request must carry; the first was made before
  // a frame ran.
  engine.RunFrames(3);
  vibration.Vibrate(120);
  Log::SetConsoleEnabled(true);
  ASSERT_EQ(vibration.RequestCount(), 2u);
  EXPECT_EQ(vibration.Requests()[0].frame, 0u);
  EXPECT_EQ(vibration.Requests()[0].milliseconds, Vibration::kDefaultMilliseconds);
  EXPECT_FALSE(vibration.Requests()[0].felt);
  EXPECT_EQ(vibration.Requests()[1].frame, 3u);
  EXPECT_EQ(vibration.Requests()[1].milliseconds, 120);
  EXPECT_EQ(log.Count("Vibration: no game controller can vibrate; requests are recorded only"), 1);
}

TEST(Vibration, AMotorThatCanVibrateFeelsEveryRequest) {
  LogCapture log;
  Engine engine;
  std::vector<int> felt;
  Vibration& vibration = Vibration::Of(engine);
  // Set before the first request, so the missing-device line is not logged.
  vibration.SetMotor(std::make_unique<FakeMotor>(&felt));
  vibration.Vibrate();
  vibration.Vibrate(50);
  EXPECT_EQ(felt, (std::vector<int>{Vibration::kDefaultMilliseconds, 50}));
  EXPECT_TRUE(vibration.Requests()[1].felt);
  EXPECT_TRUE(log.Lines().empty());
  vibration.ClearRequests();
  EXPECT_EQ(vibration.RequestCount(), 0u);
}

}  // namespace
}  // namespace engine
