/*
 * Tests that clip events reach registered component methods while an animator plays. Play installs
 * a graph with one state whose clip carries the events, Frames moves time on by chosen steps, and
 * the probe on the same object records its calls in order. The clock reads a delta that the tests
 * set, so a frame can land on an event or jump across it. An event finds its receivers by the
 * registered method name, not by the C++ name.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/animation/AnimationTestSupport.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace {

using test::State;

// Receives clip events through its registered methods, as the game's relay does.
struct EventProbe : ComponentOf<EventProbe> {
  std::vector<std::string> calls;
  void Hit() { calls.push_back("Hit"); }
  void HitWith(int n) { calls.push_back("HitWith " + std::to_string(n)); }
  void Say(std::string s) { calls.push_back("Say " + s); }
};

const RegisterComponent<EventProbe> kEventProbeType{"AnimationEventTestProbe", [](auto& t) {
  t.Method("Hit", &EventProbe::Hit);
  t.Method("HitWith", &EventProbe::HitWith);
  t.Method("Say", &EventProbe::Say);
}};

// Registered below under "Hit", the name the probe uses too, so one event reaches both components
// and the throw happens in the middle of a delivery.
struct Thrower : ComponentOf<Thrower> {
  void Boom() { throw std::runtime_error("boom"); }
};

const RegisterComponent<Thrower> kThrowerType{"AnimationEventTestThrower",
                                              [](auto& t) { t.Method("Hit", &Thrower::Boom); }};

class AnimationEventTest : public ::testing::Test {
 protected:
  // Members are built in the order of their declaration: step comes first because the engine's
  // clock keeps its address and reads it for each frame. Console output is a global setting, so
  // the destructor has to turn it back on.
  AnimationEventTest()
      : engine(Options(&step)),
        object(engine.CreateObject("Glove")),
        probe(object.AddComponent<EventProbe>()),
        animator(object.AddComponent<Animator>()) {
    Log::SetConsoleEnabled(false);
  }
  ~AnimationEventTest() override { Log::SetConsoleEnabled(true); }

  static EngineOptions Options(double* step) {
    EngineOptions o;
    o.clock = std::make_unique<test::ManualClock>(step);
    return o;
  }

  void Play(std::vector<AnimationEvent> events, float length = 1.0f, bool loop = false) {
    AnimationClipData clip;
    clip.length = length;
    clip.events = std::move(events);
    AnimatorGraph g;
    g.states.push_back(State("Swing", clip, loop));
    animator.SetGraph(g);
  }

  void Frames(int n, double dt) {
    step = dt;
    engine.RunFrames(n);
  }

  double step = 1.0 / 60.0;
  Engine engine;
  SceneObject& object;
  EventProbe& probe;
  Animator& animator;
};

TEST_F(AnimationEventTest, AnEventCallsTheNamedMethodAtItsTimeWithOrWithoutItsArgument) {
  Play({{0.5f, "Hit", {}}, {0.5f, "HitWith", nlohmann::json(7)}, {0.75f, "Say", nlohmann::json("jab")}});
  Frames(29, 1.0 / 60.0);
  EXPECT_TRUE(probe.calls.empty());
  // Frame 30 lands on 0.5 s, where rounding could put it on either side; frame 31, at 0.517 s, is
  // clearly past it.
  Frames(2, 1.0 / 60.0);
  EXPECT_EQ(probe.calls, (std::vector<std::string>{"Hit", "HitWith 7"}));
  Frames(30, 1.0 / 60.0);
  EXPECT_EQ(probe.calls, (std::vector<std::string>{"Hit", "HitWith 7", "Say jab"}));
}

TEST_F(AnimationEventTest, EachPassThroughAnEventFiresItOnceHoweverTheFramesFall) {
  struct Case {
    const char* what;
    bool loop;
    std::vector<double> frames;  // deltas
    int expected;
  };
  // The event sits at 0.5 s in a clip of 1 s, so a looping clip passes it at 0.5, 1.5, 2.5 and so
  // on. Five frames of 0.4 s reach 2.0 and pass two of these; one frame of 2.2 s passes the same
  // two and must deliver both.
  const Case cases[] = {
      {"a frame lands on it", false, {0.25, 0.25, 0.25}, 1},
      {"a frame jumps over it", false, {0.2, 0.6}, 1},
      {"a clip that holds its end passes it once", false, {0.6, 1.0, 1.0}, 1},
      {"a looping clip passes it on every lap", true, {0.4, 0.4, 0.4, 0.4, 0.4}, 2},
      {"a frame jumps over two laps", true, {2.2}, 2},
      {"a time scale of zero passes nothing", false, {0.0, 0.0}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    probe.calls.clear();
    Play({{0.5f, "Hit", {}}}, 1.0f, c.loop);
    for (double dt : c.frames) Frames(1, dt);
    EXPECT_EQ(static_cast<int>(probe.calls.size()), c.expected);
  }
}

TEST_F(AnimationEventTest, AnEventAtTheStartFiresOnEntryAndOnEveryLoopWrap) {
  Play({{0.0f, "Hit", {}}}, 0.5f, true);
  Frames(1, 1.0 / 60.0);
  EXPECT_EQ(probe.calls.size(), 1u);
  Frames(60, 1.0 / 60.0);  // one second: two more wraps
  EXPECT_EQ(probe.calls.size(), 3u);
}

TEST_F(AnimationEventTest, AComponentAddedLaterReceivesTheEventsToo) {
  Play({{0.1f, "Hit", {}}}, 0.2f, true);
  Frames(1, 1.0 / 60.0);
  // Added after the clip has started, so receivers cannot be a list fixed when the graph was set.
  // The 13 frames reach 0.217 s, past the event at 0.1 but short of its next pass at 0.3.
  EventProbe& second = object.AddComponent<EventProbe>();
  Frames(12, 1.0 / 60.0);
  EXPECT_EQ(second.calls, std::vector<std::string>{"Hit"});
  EXPECT_EQ(probe.calls, std::vector<std::string>{"Hit"});
}

TEST_F(AnimationEventTest, AnEventWithoutReceiverOrWithAMissingArgumentWarnsOnce) {
  LogCapture log;
  // One second of a 0.3 s loop passes these events at least three times, yet a warning comes once.
  // The two HitWith events, one without an argument and one with text for an int, share a single
  // line.
  Play({{0.1f, "Kick", {}}, {0.1f, "HitWith", {}}, {0.2f, "HitWith", nlohmann::json("seven")}}, 0.3f, true);
  Frames(60, 1.0 / 60.0);
  EXPECT_EQ(log.Count("no component has a bindable method 'Kick'"), 1);
  EXPECT_EQ(log.Count("animation event HitWith"), 1);
  EXPECT_TRUE(probe.calls.empty());
}

TEST_F(AnimationEventTest, AReceiverThatThrowsIsLoggedAndTheOthersStillRun) {
  // Placed between the two probes, so an exception that cut the delivery short would show in one
  // of them.
  object.AddComponent<Thrower>();
  EventProbe& after = object.AddComponent<EventProbe>();
  LogCapture log;
  Play({{0.1f, "Hit", {}}}, 1.0f);
  Frames(10, 1.0 / 60.0);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "boom"));
  EXPECT_EQ(probe.calls, std::vector<std::string>{"Hit"});
  EXPECT_EQ(after.calls, std::vector<std::string>{"Hit"});
}

}  // namespace
}  // namespace engine
