// Storage made at set-up for what a level adds mid-play: a run's first new settings keys (a
// tutorial shown, a balance first stored), a listener added at the level's end, a curve copied
// into a request.

#include <gtest/gtest.h>

#include "bench/AllocationCount.h"

#include "engine/callback/CallbackList.h"
#include "engine/curve/Curve.h"
#include "engine/settings/SettingsStore.h"

namespace engine {
namespace {

TEST(ReservedStorageAllocation, NewSettingsKeysOnAFreshStoreAndTheirCommitAllocateNothing) {
  auto store = SettingsStore::InMemory();
  const long long before = g_allocations.load();
  store->SetInt("IS_SHOW_TUTORIAL_ON_FIRST_LEVEL", 1);
  store->SetFloat("A_SOMEWHAT_LONGER_KEY_OF_A_FLOAT_VALUE", 2.5f);
  store->SetInt("short", 3);
  store->Commit();
  store->DeleteKey("short");
  store->Commit();
  store->SetInt("short again", 4);
  EXPECT_EQ(g_allocations.load() - before, 0);
  EXPECT_EQ(store->GetInt("IS_SHOW_TUTORIAL_ON_FIRST_LEVEL"), 1);
  EXPECT_EQ(store->GetFloat("A_SOMEWHAT_LONGER_KEY_OF_A_FLOAT_VALUE"), 2.5f);
  EXPECT_FALSE(store->HasKey("short"));
  EXPECT_EQ(store->GetInt("short again"), 4);
  ASSERT_EQ(store->Snapshot().size(), 3u) << "the spare nodes are not keys";
}

void Count(int* n) { ++*n; }

TEST(ReservedStorageAllocation, ReservedListenersAndCurveKeysAreAddedWithoutAllocating) {
  CallbackList<int*> list;
  list.Reserve(2);
  Curve target;
  target.Reserve(4);
  const Curve source = Curve::EaseInOut(0.0f, 1.0f, 1.0f, 0.0f);
  const long long before = g_allocations.load();
  list.Add(&Count);
  list.Add(&Count);
  target = source;
  EXPECT_EQ(g_allocations.load() - before, 0);
  int calls = 0;
  list.Invoke(&calls);
  EXPECT_EQ(calls, 2) << "reserved entries are called only once added";
  EXPECT_EQ(target.Keys(), source.Keys());
  list.Add(&Count);  // beyond the reserve: its own allocation, as before
  list.Invoke(&calls);
  EXPECT_EQ(calls, 5);
}

}  // namespace
}  // namespace engine
