/*
 * Checks in which frame routines resume, in what order, and what ends them. A test starts
 * coroutines, runs whole frames and compares the frame counts or ids they recorded with exact
 * lists. StartRoutine runs a routine at once up to its first wait; its later steps happen inside
 * RunFrame. The expected numbers rest on a frame of 1/60 second, so 0.5 seconds are 30 frames, and
 * on whether the start came before frame 1 or during a frame.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/routine/FrameRoutine.h"

namespace engine {
namespace {

// Notes the frame count at each Mark, so a test can compare the frames in which a routine resumed
// with an exact list.
struct Recorder : ComponentOf<Recorder> {
  std::vector<uint64_t> frames;
  void Mark() { frames.push_back(GetEngine().GetTime().FrameCount()); }
};

// The second wait begins when the first has ended, so a late first resume would shift both marks.
FrameRoutine WaitTwiceGame(Recorder& r, double s) {
  co_await WaitSeconds{s};
  r.Mark();
  co_await WaitSeconds{s};
  r.Mark();
}

// 0.0167 is slightly more than 1/60 (0.016667), and that small excess must not cost a second
// frame.
FrameRoutine Cycles(Recorder& r, int n) {
  for (int i = 0; i < n; ++i) {
    co_await WaitSeconds{0.0167};
    r.Mark();
  }
}

// The push comes after the wait: started in frame 2 with n = 3, it writes in frames 3, 4 and 5.
FrameRoutine Ticks(std::vector<int>& o, int id, int n) {
  for (int i = 0; i < n; ++i) {
    co_await NextFrame{};
    o.push_back(id);
  }
}

TEST(FrameRoutine, GameSecondWaitsFollowTheTimeScale) {
  struct Case {
    float scale;
    double seconds;
    std::vector<uint64_t> expected;  // frame counts at each resume (started in frame 1)
  };
  const Case cases[] = {
      {1.0f, 0.5, {31, 61}},
      {0.2f, 0.1, {31, 61}},  // 0.1 game seconds at 0.2 take 0.5 real seconds
      {1.0f, 0.0, {2, 3}},    // a zero wait still ends in a later frame
  };
  for (const Case& c : cases) {
    Engine engine;
    // One frame is run first so that the start falls in frame 1: 30 frames on is 31, then 61, and
    // the zero waits end in 2 and 3.
    engine.RunFrame();
    Recorder& r = engine.CreateObject("r").AddComponent<Recorder>();
    engine.GetTime().SetTimeScale(c.scale);
    r.StartRoutine(WaitTwiceGame(r, c.seconds));
    engine.RunFrames(100);
    EXPECT_EQ(r.frames, c.expected) << "scale " << c.scale;
  }
}

TEST(FrameRoutine, GameWaitsFreezeAtTimeScaleZeroButRealWaitsDoNot) {
  Engine engine;
  Recorder& r = engine.CreateObject("r").AddComponent<Recorder>();
  engine.GetTime().SetTimeScale(0.0f);
  r.StartRoutine(WaitTwiceGame(r, 0.1));
  // What the routine needs is passed as a parameter, because parameters are kept in the
  // coroutine's frame. Captures would stay in this temporary lambda, which is gone after the
  // statement while the routine still waits.
  r.StartRoutine([](Recorder& rec) -> FrameRoutine {
    co_await WaitRealSeconds{0.5};
    rec.Mark();
  }(r));
  engine.RunFrames(120);
  // The real wait begins before frame 1 and lasts 30 frames. At a scale of 1 the game waits would
  // have added marks in frames 6 and 12.
  EXPECT_EQ(r.frames, (std::vector<uint64_t>{30}));
}

TEST(FrameRoutine, TheShortCycleTakesOneFrameEach) {
  Engine engine;
  Recorder& r = engine.CreateObject("r").AddComponent<Recorder>();
  r.StartRoutine(Cycles(r, 5));
  engine.RunFrames(10);
  // Had each wait been held until a full 0.0167 seconds had passed, the marks would fall in frames
  // 2, 4, 6 and so on.
  EXPECT_EQ(r.frames, (std::vector<uint64_t>{1, 2, 3, 4, 5}));
}

TEST(FrameRoutine, StartingRunsToTheFirstWait) {
  Engine engine;
  Recorder& r = engine.CreateObject("r").AddComponent<Recorder>();
  int steps = 0;
  r.StartRoutine([](int& s) -> FrameRoutine {
    ++s;
    co_await NextFrame{};
    ++s;
  }(steps));
  // No frame has run yet, so this step was made inside StartRoutine.
  EXPECT_EQ(steps, 1);
  engine.RunFrame();
  EXPECT_EQ(steps, 2);
}

// A wait for the next frame begun in a frame's updates, before the routines' pass, or after it,
// is over in the next frame either way.
TEST(FrameRoutine, ANextFrameWaitBegunBeforeOrAfterThePassEndsInTheNextFrame) {
  struct StartsInFrameTwo : ComponentOf<StartsInFrameTwo> {
    Recorder* rec = nullptr;
    bool late = false;
    void Begin() {
      // Acting in frame 2 alone starts exactly one routine per run, so both orders must give the
      // same marks.
      if (GetEngine().GetTime().FrameCount() != 2) return;
      StartRoutine([](Recorder& r) -> FrameRoutine {
        r.Mark();
        co_await NextFrame{};
        r.Mark();
        co_await NextFrame{};
        r.Mark();
      }(*rec));
    }
    void OnUpdate() override {
      if (!late) Begin();
    }
    void OnLateUpdate() override {
      if (late) Begin();
    }
  };
  for (const bool late : {false, true}) {
    Engine engine;
    SceneObject& o = engine.CreateObject("o");
    Recorder& r = o.AddComponent<Recorder>();
    StartsInFrameTwo& starter = o.AddComponent<StartsInFrameTwo>();
    starter.rec = &r;
    starter.late = late;
    engine.RunFrames(5);
    EXPECT_EQ(r.frames, (std::vector<uint64_t>{2, 3, 4})) << (late ? "after the pass" : "before the pass");
  }
}

// A routine started inside another's step makes its own wait; the outer routine's wait is still
// the one the outer routine makes, even when it is none of the scheduler's.
TEST(FrameRoutine, ARoutineStartedInsideAnotherKeepsItsWaitApartFromTheOuterOnes) {
  Engine engine;
  Recorder& r = engine.CreateObject("r").AddComponent<Recorder>();
  std::vector<int> order;
  int outerSteps = 0;
  r.StartRoutine([](Recorder& rec, std::vector<int>& o, int& steps) -> FrameRoutine {
    ++steps;
    // The inner routine begins its wait while the outer step is still running. If that wait were
    // credited to the outer routine, the next frame would resume it and outerSteps would become 2.
    rec.StartRoutine(Ticks(o, 1, 3));
    co_await std::suspend_always{};  // resumed by nothing
    ++steps;
  }(r, order, outerSteps));
  r.StartRoutine([](Recorder& rec, std::vector<int>& o) -> FrameRoutine {
    co_await NextFrame{};
    rec.StartRoutine(Ticks(o, 2, 2));
    co_await WaitSeconds{0.05};
    o.push_back(3);
  }(r, order));
  engine.RunFrames(6);
  EXPECT_EQ(outerSteps, 1);
  // Frame 1 gives 1, frames 2 and 3 give 1, 2 each, and frame 4 gives 3, since its 3-frame wait
  // began in frame 1.
  EXPECT_EQ(order, (std::vector<int>{1, 1, 2, 1, 2, 3}));
}

TEST(FrameRoutine, EndOfFrameWaitChainedInsideTheEndOfFramePassEndsNextFrame) {
  Engine engine;
  Recorder& r = engine.CreateObject("r").AddComponent<Recorder>();
  r.StartRoutine([](Recorder& rec) -> FrameRoutine {
    co_await EndOfFrame{};
    rec.Mark();
    // Begun while frame 1's end-of-frame pass is running, so that same pass must not end it;
    // otherwise both marks would be 1.
    co_await EndOfFrame{};
    rec.Mark();
  }(r));
  engine.RunFrames(3);
  EXPECT_EQ(r.frames, (std::vector<uint64_t>{1, 2}));
}

TEST(FrameRoutine, AwaitedRoutineRunsToItsEndInsideTheCaller) {
  Engine engine;
  Recorder& r = engine.CreateObject("r").AddComponent<Recorder>();
  r.StartRoutine([](Recorder& rec) -> FrameRoutine {
    co_await Cycles(rec, 2);
    rec.Mark();
  }(r));
  engine.RunFrames(5);
  // Cycles marks 1 and 2, and the caller goes on in the very frame in which it ends, hence the
  // second 2.
  EXPECT_EQ(r.frames, (std::vector<uint64_t>{1, 2, 2}));
}

TEST(FrameRoutine, WaitUntilChecksOncePerFrame) {
  Engine engine;
  Recorder& r = engine.CreateObject("r").AddComponent<Recorder>();
  bool ready = false;
  r.StartRoutine([](Recorder& rec, bool& flag) -> FrameRoutine {
    co_await WaitUntil{[&flag] { return flag; }};
    rec.Mark();
  }(r, ready));
  engine.RunFrames(3);
  ready = true;
  engine.RunFrames(2);
  // The flag changes between frames 3 and 4, so frame 4's check is the first to see it.
  EXPECT_EQ(r.frames, (std::vector<uint64_t>{4}));
}

struct SelfDeactivator : ComponentOf<SelfDeactivator> {
  int afterDeactivate = 0;
  int afterNextWait = 0;
  FrameRoutine Run() {
    co_await NextFrame{};
    // This ends the object's routines while one of them is executing. A coroutine may be destroyed
    // only while suspended, so its removal has to wait until the step reaches its next wait.
    Object().SetActive(false);
    ++afterDeactivate;  // the current step runs on to its next wait
    co_await NextFrame{};
    ++afterNextWait;
  }
};

TEST(FrameRoutine, DeactivatingItsOwnObjectFinishesTheStepAndEndsTheRoutine) {
  Engine engine;
  auto& c = engine.CreateObject("s").AddComponent<SelfDeactivator>();
  c.StartRoutine(c.Run());
  engine.RunFrames(5);
  EXPECT_EQ(c.afterDeactivate, 1);
  EXPECT_EQ(c.afterNextWait, 0);
  EXPECT_EQ(engine.Routines().ActiveCount(), 0u);
}

TEST(FrameRoutine, DestroyingTheOwnerEndsItsRoutinesButNotEngineOwnedOnes) {
  Engine engine;
  SceneObject& o = engine.CreateObject("o");
  Recorder& r = o.AddComponent<Recorder>();
  int ticks = 0;
  auto loop = [](int& t) -> FrameRoutine {
    for (;;) {
      ++t;
      co_await NextFrame{};
    }
  };
  r.StartRoutine(loop(ticks));
  int engineTicks = 0;
  // A null owner means no component's end takes this routine with it.
  engine.Routines().Start(loop(engineTicks), nullptr);
  engine.RunFrames(2);
  engine.Destroy(o);
  engine.RunFrames(3);
  // One tick on starting and one in each of 2 frames make 3. The engine's routine also ticks in
  // the 3 frames after the destroy: 1 + 5 = 6.
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(engineTicks, 6);
}

TEST(FrameRoutine, StoppingOneRoutineLeavesTheOthers) {
  Engine engine;
  Recorder& r = engine.CreateObject("r").AddComponent<Recorder>();
  const RoutineId a = r.StartRoutine(Cycles(r, 10));
  r.StartRoutine(WaitTwiceGame(r, 0.05));
  engine.RunFrame();
  r.StopRoutine(a);
  EXPECT_FALSE(engine.Routines().IsRunning(a));
  engine.RunFrames(10);
  // Frame 1 is the stopped routine's single mark; 3 and 6 come from two waits of 0.05 seconds, 3
  // frames each.
  EXPECT_EQ(r.frames, (std::vector<uint64_t>{1, 3, 6}));
}

// Routines over in one pass resume in the order they were started, whatever they wait for; a
// condition is tested at its turn, so it sees what earlier routines did in that pass.
TEST(FrameRoutine, RoutinesDueInOnePassResumeInStartOrderWhateverTheirWait) {
  Engine engine;
  Recorder& r = engine.CreateObject("r").AddComponent<Recorder>();
  std::vector<int> order;
  bool flag = false;
  auto seconds = [](std::vector<int>& o, int id) -> FrameRoutine {
    co_await WaitSeconds{0.05};  // over in frame 3
    o.push_back(id);
  };
  auto frames = [](std::vector<int>& o, int id) -> FrameRoutine {
    co_await NextFrame{};
    co_await NextFrame{};  // over in frame 2
    co_await NextFrame{};  // over in frame 3
    o.push_back(id);
  };
  auto setter = [](std::vector<int>& o, bool& f, int id) -> FrameRoutine {
    co_await WaitSeconds{0.05};
    f = true;
    o.push_back(id);
  };
  // The flag is set in frame 3 by a routine started earlier. A condition tested before that one's
  // turn would still be false, and 3 would be missing from the order.
  auto condition = [](std::vector<int>& o, bool& f, int id) -> FrameRoutine {
    co_await WaitUntil{[&f] { return f; }};
    o.push_back(id);
  };
  r.StartRoutine(frames(order, 1));
  r.StartRoutine(setter(order, flag, 2));
  r.StartRoutine(condition(order, flag, 3));
  r.StartRoutine(seconds(order, 4));
  r.StartRoutine(frames(order, 5));
  engine.RunFrames(3);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST(FrameRoutine, NextFrameWaitersKeepStartOrderAsOthersJoinLeaveAndSwitchWaits) {
  Engine engine;
  Recorder& r = engine.CreateObject("r").AddComponent<Recorder>();
  std::vector<int> order;
  // Handed over by reference because the starter begins before routine 3 has an id. It is filled
  // in before the first frame and read in the second.
  RoutineId third;
  // 1 starts 4 in the first frame and stops 3 in the second.
  auto starter = [](std::vector<int>& o, Recorder& rec, RoutineId& stop) -> FrameRoutine {
    co_await NextFrame{};
    o.push_back(1);
    rec.StartRoutine(Ticks(o, 4, 3));
    co_await NextFrame{};
    o.push_back(1);
    rec.StopRoutine(stop);
    co_await NextFrame{};
    o.push_back(1);
  };
  // 2 leaves the next-frame list for a condition and comes back, every other frame.
  auto switcher = [](std::vector<int>& o) -> FrameRoutine {
    for (int i = 0; i < 3; ++i) {
      co_await NextFrame{};
      o.push_back(2);
      // The condition holds at once, but it is first tested in the next frame's pass, so the 2s
      // come one a frame.
      co_await WaitUntil{[] { return true; }};
      o.push_back(2);
    }
  };
  r.StartRoutine(starter(order, r, third));
  r.StartRoutine(switcher(order));
  third = r.StartRoutine(Ticks(order, 3, 10));
  // Routine 4 starts in frame 1 and ticks in frames 2 to 4; routine 3 is stopped in frame 2 before
  // its turn; routine 1 ends in frame 3.
  const std::vector<std::vector<int>> expected = {{1, 2, 3}, {1, 2, 4}, {1, 2, 4}, {2, 4}, {2}};
  for (const std::vector<int>& frame : expected) {
    order.clear();
    engine.RunFrame();
    EXPECT_EQ(order, frame) << "frame " << engine.GetTime().FrameCount();
  }
}

TEST(FrameRoutine, AStoppedRoutinesIdStaysStaleWhenItsSlotIsReused) {
  Engine engine;
  Recorder& r = engine.CreateObject("r").AddComponent<Recorder>();
  // A wait of 100 seconds cannot end within the test, so the stop is what ends this routine.
  const RoutineId first = r.StartRoutine(WaitTwiceGame(r, 100.0));
  r.StopRoutine(first);
  const RoutineId second = r.StartRoutine(Cycles(r, 2));
  EXPECT_FALSE(engine.Routines().IsRunning(first));
  EXPECT_TRUE(engine.Routines().IsRunning(second));
  r.StopRoutine(first);  // stale: the new routine goes on
  engine.RunFrames(3);
  EXPECT_EQ(r.frames, (std::vector<uint64_t>{1, 2}));
  EXPECT_EQ(engine.Routines().ActiveCount(), 0u);
}

TEST(FrameRoutine, DestroyingTheOwnerEndsItsRoutinesAtOnceNotAtTheirNextTurn) {
  Engine engine;
  SceneObject& o = engine.CreateObject("o");
  Recorder& r = o.AddComponent<Recorder>();
  int destroyed = 0;
  // Lives in the coroutine's frame, so its destructor shows the moment that frame is destroyed.
  struct Probe {
    int* count;
    ~Probe() { ++*count; }
  };
  auto longWait = [](int& d) -> FrameRoutine {
    Probe p{&d};
    co_await WaitSeconds{1000.0};
  };
  r.StartRoutine(longWait(destroyed));
  engine.RunFrame();
  engine.Destroy(o);
  // No frame runs between the destroy and this check, so cleaning up at the routine's next turn
  // would be too late.
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(engine.Routines().ActiveCount(), 0u);
}

}  // namespace
}  // namespace engine
