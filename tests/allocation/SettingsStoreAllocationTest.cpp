// A run's first writes of new keys (a tutorial shown, a balance first stored) happen mid-level:
// they, the commit that saves them and a key deleted and written again allocate nothing.

#include <gtest/gtest.h>

#include "bench/AllocationCount.h"

#include "engine/settings/SettingsStore.h"

namespace engine {
namespace {

TEST(SettingsStoreAllocation, NewKeysOnAFreshStoreAndTheirCommitAllocateNothing) {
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

}  // namespace
}  // namespace engine
