// Destroying objects and components in play frees their memory and takes none: the engine's lists
// of pending destroys keep their capacity from one destroying frame to the next.

#include <gtest/gtest.h>

#include <vector>

#include "bench/AllocationCount.h"

#include "engine/core/Engine.h"
#include "engine/object/SceneObject.h"

namespace {

struct Mark final : engine::ComponentOf<Mark> {};

TEST(DestroyAllocation, FramesThatDestroyObjectsOrComponentsTakeNothingFromTheHeap) {
  engine::Engine engine;
  std::vector<engine::SceneObject*> objects;
  std::vector<Mark*> marks;
  for (int i = 0; i < 80; ++i) {
    engine::SceneObject& o = engine.CreateObject("o");
    marks.push_back(&o.AddComponent<Mark>());
    objects.push_back(&o);
  }
  engine.RunFrames(2);

  const long long before = g_allocations.load();
  for (int i = 0; i < 40; ++i) {
    engine.Destroy(*objects[i]);
    if (i < 20) engine.Destroy(*marks[40 + i]);           // a component of an object that stays
    if (i % 2 == 0) engine.Destroy(*objects[60 + i / 2]);  // now and then two objects a frame
    engine.RunFrame();
  }
  EXPECT_EQ(g_allocations.load() - before, 0);
}

}  // namespace
