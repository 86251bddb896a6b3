#include "gameplay/PowerUpController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameplayTestSupport.h"

namespace com::orvane::gameplay {
namespace {

PowerUp MakePowerUp(std::string name, bool stackable, float duration = 5.0f, float warning = 0.1f) {
  PowerUp p;
  p.skillName = std::move(name);
  p.isStackable = stackable;
  p.durationOfPowerUp = duration;
  p.warningBeforeEndTime = warning;
  return p;
}

// What the callbacks saw: the frame and the remaining time of the power-up, by name.
struct Recorder {
  struct Event {
    std::string what;
    uint64_t frame;
    float remaining;
  };
  std::vector<Event> events;
  engine::Engine* engine = nullptr;
  PowerUpController* controller = nullptr;

  engine::Callback<> On(std::string what, int index) {
    return engine::Callback<>::FromCallable([this, what, index] {
      events.push_back({what, engine->GetTime().FrameCount(), controller->powerUp[index].remainingTimeForPowerUp});
    });
  }
  int Count(const std::string& what) const {
    int n = 0;
    for (const Event& e : events) n += e.what == what ? 1 : 0;
    return n;
  }
  const Event* Find(const std::string& what) const {
    for (const Event& e : events) {
      if (e.what == what) return &e;
    }
    return nullptr;
  }
};

struct PowerUpFixture : test::GameplayEngine {
  PowerUpController& pc = Make<PowerUpController>("powerUps", [](PowerUpController& c) {
    c.powerUp = {MakePowerUp("Magnet", false), MakePowerUp("Shield", true, 5.0f, 0.5f),
                 MakePowerUp("Short", false, 0.05f, 0.5f)};
  });
  Recorder rec{{}, &engine, &pc};

  void Activate(int index, const std::string& tag) {
    pc.ActivePowerUp(index, rec.On(tag + " start", index), rec.On(tag + " warning", index), rec.On(tag + " end", index));
  }
};

TEST(PowerUpController, WarningFiresAtItsShareAndTheEndAfterThreeHundredSteps) {
  PowerUpFixture f;
  EXPECT_FLOAT_EQ(f.pc.powerUp[0].preEndTimeForPowerUp, 0.5f);
  f.Activate(0, "a");  // the first countdown step runs now, in frame 0
  ASSERT_EQ(f.rec.Count("a start"), 1);
  EXPECT_EQ(f.rec.Find("a start")->frame, 0u);
  EXPECT_TRUE(f.pc.IsPowerUpActive(0));
  f.engine.RunFrames(298);
  EXPECT_EQ(f.rec.Count("a end"), 0);
  const Recorder::Event* warning = f.rec.Find("a warning");
  ASSERT_NE(warning, nullptr);
  // The first step at or below 0.5 s left; the step before it was still above.
  EXPECT_LE(warning->remaining, 0.5f);
  EXPECT_GT(warning->remaining + PowerUpController::kCountdownCycle, 0.5f);
  EXPECT_EQ(warning->frame, 270u);
  f.engine.RunFrame();  // frame 299: step 300
  ASSERT_EQ(f.rec.Count("a end"), 1);
  EXPECT_LE(f.rec.Find("a end")->remaining, 0.0f);
  EXPECT_FALSE(f.pc.IsPowerUpActive(0));
  // One more step finds nothing active and ends the countdown.
  EXPECT_TRUE(f.pc.IsLifeCycleControllerRunning());
  f.engine.RunFrame();
  EXPECT_FALSE(f.pc.IsLifeCycleControllerRunning());
  EXPECT_EQ(f.rec.events.size(), 3u);
}

TEST(PowerUpController, StackingAddsADurationAndArmsTheWarningAgainWhileARestartDoesNot) {
  PowerUpFixture f;
  f.Activate(1, "shield");
  f.Activate(0, "magnet");
  // Run until about 2 s are left of each: the shield has warned (at 2.5 s), the magnet not yet.
  f.engine.RunFrames(180);
  ASSERT_EQ(f.rec.Count("shield warning"), 1);
  const float shieldLeft = f.pc.powerUp[1].remainingTimeForPowerUp;
  EXPECT_NEAR(shieldLeft, 1.977f, 0.001f);
  f.Activate(1, "shield2");
  f.Activate(0, "magnet2");
  EXPECT_FLOAT_EQ(f.pc.powerUp[1].remainingTimeForPowerUp, shieldLeft + 5.0f);
  EXPECT_FLOAT_EQ(f.pc.powerUp[0].remainingTimeForPowerUp, 5.0f);
  EXPECT_FALSE(f.pc.powerUp[1].IsPreWarningEventTriggered);
  f.engine.RunFrames(420);
  // The second activation's callbacks replaced the first's: the first end is never called.
  EXPECT_EQ(f.rec.Count("shield end"), 0);
  EXPECT_EQ(f.rec.Count("magnet end"), 0);
  EXPECT_EQ(f.rec.Count("shield2 warning"), 1);
  EXPECT_EQ(f.rec.Count("shield2 end"), 1);
  EXPECT_EQ(f.rec.Count("magnet2 end"), 1);
  // Restarted: 5 s after the second activation, counted from the running countdown's next step
  // (frame 181); stacked: 1.977 + 5 s after it.
  EXPECT_EQ(f.rec.Find("magnet2 end")->frame, 180u + 300u);
  EXPECT_NEAR(static_cast<double>(f.rec.Find("shield2 end")->frame - 180u), (shieldLeft + 5.0f) / 0.0167f, 1.0);
}

TEST(PowerUpController, ResetEndsEveryPowerUpSilentlyAndTheCountdownStopsAtItsNextStep) {
  PowerUpFixture f;
  f.Activate(0, "a");
  f.Activate(1, "b");
  f.engine.RunFrames(10);
  f.pc.ResetPowerUp();
  EXPECT_FALSE(f.pc.IsPowerUpActive(0));
  EXPECT_TRUE(f.pc.IsLifeCycleControllerRunning());
  f.engine.RunFrame();
  EXPECT_FALSE(f.pc.IsLifeCycleControllerRunning());
  f.engine.RunFrames(400);
  EXPECT_EQ(f.rec.Count("a end") + f.rec.Count("b end") + f.rec.Count("a warning"), 0);
  // A later activation starts a new countdown.
  f.Activate(2, "c");
  f.engine.RunFrames(5);
  EXPECT_EQ(f.rec.Count("c end"), 1);
}

TEST(PowerUpController, InvalidIndicesAreLoggedAndCallNothing) {
  PowerUpFixture f;
  for (int index : {-1, 3, 100}) {
    f.log.Clear();
    f.Activate(index, "bad");
    EXPECT_TRUE(f.log.Contains(engine::LogLevel::Error, "Invalid PowerUp Index"));
    EXPECT_FALSE(f.pc.IsPowerUpActive(index));
  }
  EXPECT_TRUE(f.rec.events.empty());
  EXPECT_FALSE(f.pc.IsLifeCycleControllerRunning());
}

TEST(PowerUpController, ACallbackThatActivatesAgainKeepsItsNewCallbacks) {
  PowerUpFixture f;
  int ends = 0;
  int warnings = 0;
  // Each end re-activates the short power-up twice over with itself as the new end callback.
  engine::Callback<> again;
  engine::Callback<> warn = engine::Callback<>::FromCallable([&] { ++warnings; });
  again = engine::Callback<>::FromCallable([&] {
    if (++ends < 3) f.pc.ActivePowerUp(2, {}, warn, again);
  });
  f.pc.ActivePowerUp(2, {}, warn, again);
  f.engine.RunFrames(20);
  // Were the stored callback cleared after the call, the re-activation's callbacks would be lost and
  // the chain would stop at the first end.
  EXPECT_EQ(ends, 3);
  EXPECT_EQ(warnings, 3);
  EXPECT_FALSE(f.pc.IsLifeCycleControllerRunning());
}

TEST(PowerUpController, ACountdownEndedByDeactivationIsStartedAgainByTheNextActivation) {
  PowerUpFixture f;
  f.Activate(0, "a");
  f.pc.Object().SetActive(false);
  f.engine.RunFrames(3);
  f.pc.Object().SetActive(true);
  f.Activate(0, "b");
  f.engine.RunFrames(300);
  EXPECT_EQ(f.rec.Count("b end"), 1);
}

TEST(PowerUpController, TheCountdownRunsInGameTime) {
  PowerUpFixture f;
  f.engine.GetTime().SetTimeScale(0.5f);
  f.Activate(0, "a");
  f.engine.RunFrames(400);
  EXPECT_EQ(f.rec.Count("a end"), 0);  // about 600 frames at half speed
  f.engine.RunFrames(220);
  EXPECT_EQ(f.rec.Count("a end"), 1);
}

}  // namespace
}  // namespace com::orvane::gameplay
