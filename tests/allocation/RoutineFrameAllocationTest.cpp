// Routine frames come from a pool that takes a slab from the heap for the first frame of each size.
// A component that reserves its routines when it is created starts them in play without the heap.

#include <gtest/gtest.h>

#include "bench/AllocationCount.h"

#include "engine/core/Engine.h"
#include "engine/object/SceneObject.h"
#include "engine/routine/FrameRoutine.h"

namespace {

// Each keeps a buffer of its own size across a wait, so its frame is of a size no other routine of
// this binary has.
template <int Bytes>
struct Puncher final : engine::ComponentOf<Puncher<Bytes>> {
  bool reserve = false;
  int finished = 0;

  engine::FrameRoutine Punch() {
    char held[Bytes];
    held[0] = 1;
    // The whole buffer escapes on both sides of the wait, so it lives in the frame: the frame's
    // size is set by Bytes whatever the compiler keeps of the rest.
    asm volatile("" : : "r"(held) : "memory");
    co_await engine::WaitSeconds{0.05};
    asm volatile("" : : "r"(held) : "memory");
    finished += held[0];
  }
  void OnCreate() override {
    if (reserve) engine::ReserveRoutineFrames(Punch());
  }
};

template <class T>
long long AllocationsOfPunchesInPlay(engine::Engine& engine, T& puncher) {
  const long long before = g_allocations.load();
  for (int i = 0; i < 6; ++i) {
    puncher.StartRoutine(puncher.Punch());
    engine.RunFrames(2);
  }
  return g_allocations.load() - before;
}

TEST(RoutineFrameAllocation, RoutinesReservedAtCreationStartInPlayWithoutTheHeap) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "under the address sanitizer every routine frame comes from the heap";
#endif
  engine::Engine engine;
  engine.BeginBatch();
  auto& reserved = engine.CreateObject("reserved").AddComponent<Puncher<2900>>();
  reserved.reserve = true;
  auto& unreserved = engine.CreateObject("unreserved").AddComponent<Puncher<3300>>();
  engine.EndBatch();
  engine.RunFrames(2);

  EXPECT_EQ(AllocationsOfPunchesInPlay(engine, reserved), 0);
  // The same without the reserve: the first punch takes the slab.
  EXPECT_EQ(AllocationsOfPunchesInPlay(engine, unreserved), 1);
  engine.RunFrames(10);
  EXPECT_EQ(reserved.finished, 6) << "a reserved routine runs as any other";
  EXPECT_EQ(unreserved.finished, 6);
}

}  // namespace
