/*
 * Checks how an asset database loads JSON fixtures into typed objects, shares them and refuses bad
 * ones. Two small asset types are registered with the names and fields that the fixtures use, and
 * a database built on the fixture folder creates them on first request. Later requests and
 * references between assets lead to the same object. Failures come back as a null result with a
 * text reason, which a table of parameters compares word for word. Most cases build a database of
 * their own, but the last one works on the process-wide instance and has to restore its root.
 */
#include <gtest/gtest.h>

#include "engine/asset/AssetDatabase.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/SceneFileSource.h"

namespace engine {
namespace {

constexpr const char* kAssets = BOXING_TEST_FIXTURES "/assets";

struct DbCounter : DataAsset {
  int Value = 0;
  // Not registered as a field, so it changes only through OnLoaded and counts how often the
  // database finished a load.
  int loadedCalls = 0;
  void OnLoaded() override { ++loadedCalls; }
};

struct DbLink : DataAsset {
  std::string label;
  Ref<DbLink> next;
  Ref<DbCounter> counter;
};

// Registered during static initialisation, before any test runs. The strings given here are the
// ones that the error texts in kBadAssets quote, so renaming a type or field means changing that
// table too.
const RegisterAsset<DbCounter> kCounter{"DbCounter", [](auto& t) { t.Field("Value", &DbCounter::Value); }};
const RegisterAsset<DbLink> kLink{"DbLink", [](auto& t) {
  t.Field("label", &DbLink::label);
  t.Field("next", &DbLink::next);
  t.Field("counter", &DbLink::counter);
}};

TEST(AssetDatabase, AnAssetIsReadOnceAndSharedByEveryHolder) {
  AssetDatabase db(kAssets);
  DbCounter* first = db.Get<DbCounter>("db/Counter");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Value, 4);
  EXPECT_EQ(first->AssetName(), "db/Counter");
  first->Value = 10;  // a change while running lasts for the run
  DbCounter* second = db.Get<DbCounter>("db/Counter");
  EXPECT_EQ(second, first);
  EXPECT_EQ(second->Value, 10);
  EXPECT_EQ(first->loadedCalls, 1);
  EXPECT_EQ(db.Count(), 1);

  // A second database holds its own objects and has to read the file itself. It sees 4, not the 10
  // set above, so the change lived only in the first database.
  AssetDatabase fresh(kAssets);
  EXPECT_EQ(fresh.Get<DbCounter>("db/Counter")->Value, 4) << "nothing was written back";
}

TEST(AssetDatabase, AssetsNameOtherAssetsAndShareThem) {
  AssetDatabase db(kAssets);
  DbCounter* counter = db.Get<DbCounter>("db/Counter");
  DbLink* chain = db.Get<DbLink>("db/Chain");
  ASSERT_TRUE(counter && chain);
  EXPECT_EQ(chain->label, "chain");
  EXPECT_EQ(chain->counter.Get(), counter);
  // Two in total, the chain and the counter: loading the chain reused the counter already held
  // instead of adding another.
  EXPECT_EQ(db.Count(), 2);
}

struct BadAsset {
  const char* name;
  const char* expected;  // after the assets folder
};

// File errors read path:line:column: reason. When a reference fails, the inner error is appended
// to the outer one, so HalfGood gives its own position first and then the missing file. In the
// loop case LoopA asks for LoopB, which asks for LoopA again while it is still loading, and the
// reason lists that whole path.
const BadAsset kBadAssets[] = {
    {"db/Missing", "no file " BOXING_TEST_FIXTURES "/assets/db/Missing.json"},
    {"db/UnknownType", BOXING_TEST_FIXTURES "/assets/db/UnknownType.json:1:11: unknown asset type \"DbNothing\""},
    {"db/MisspeltType", BOXING_TEST_FIXTURES "/assets/db/MisspeltType.json:1:11: unknown asset type \"DbCountr\" (did you mean \"DbCounter\"?)"},
    {"db/MisspeltField", BOXING_TEST_FIXTURES "/assets/db/MisspeltField.json:1:45: DbCounter has no field \"Valeu\" (did you mean \"Value\"?)"},
    {"db/WrongKind", BOXING_TEST_FIXTURES "/assets/db/WrongKind.json:3:14: DbLink.label: expected a string, found an integer"},
    {"db/HalfGood", BOXING_TEST_FIXTURES "/assets/db/HalfGood.json:1:81: DbLink.counter: cannot load asset \"five\": no file " BOXING_TEST_FIXTURES "/assets/five.json"},
    {"db/Mistyped", BOXING_TEST_FIXTURES "/assets/db/Mistyped.json:1:44: DbLink.counter: asset \"db/Chain\" is a DbLink, not a DbCounter"},
    {"db/LoopA", BOXING_TEST_FIXTURES "/assets/db/LoopA.json:1:41: DbLink.next: cannot load asset \"db/LoopB\": " BOXING_TEST_FIXTURES
                 "/assets/db/LoopB.json:1:41: DbLink.next: cannot load asset \"db/LoopA\": assets name each other in a loop: db/LoopA -> db/LoopB -> db/LoopA"},
};

class AssetDatabaseRefusal : public ::testing::TestWithParam<BadAsset> {};

TEST_P(AssetDatabaseRefusal, ABadAssetIsRefusedWithItsReasonAndNotKept) {
  AssetDatabase db(kAssets);
  std::string error;
  EXPECT_EQ(db.Load(GetParam().name, error), nullptr);
  EXPECT_EQ(error, GetParam().expected);
  // Find must come back empty as well, so a refused asset leaves no half-filled object under its
  // name.
  EXPECT_EQ(db.Find(GetParam().name), nullptr);
}

INSTANTIATE_TEST_SUITE_P(BadAssets, AssetDatabaseRefusal, ::testing::ValuesIn(kBadAssets),
                         [](const ::testing::TestParamInfo<BadAsset>& info) {
                           // Cuts the leading "db/", because GoogleTest allows only letters,
                           // digits and underscores in parameter names. An entry added to the
                           // table needs a three-character prefix and a unique remainder made of
                           // those characters.
                           return std::string(info.param.name).substr(3);
                         });

TEST(AssetDatabase, SoundAssetsNamedByARefusedOneAreKept) {
  AssetDatabase db(kAssets);
  std::string error;
  EXPECT_EQ(db.Load("db/HalfGood", error), nullptr);
  // HalfGood fails on its reference to "five", yet the chain it names, and the counter that the
  // chain names, loaded soundly and stay.
  EXPECT_NE(db.Find("db/Chain"), nullptr);
  EXPECT_NE(db.Find("db/Counter"), nullptr);
  EXPECT_EQ(db.Find("db/HalfGood"), nullptr);
}

TEST(AssetDatabase, NamesCannotLeaveTheAssetsFolder) {
  for (const char* name : {"variables/LookRange", "a", "Sub Folder/with-dash_and.dot"}) {
    EXPECT_TRUE(AssetDatabase::IsAssetName(name)) << name;
  }
  // Covers the empty name, absolute paths, dot and double-dot parts, empty parts in the middle or
  // at the end, backslashes, a colon and a control character.
  for (const char* name : {"", "/etc/passwd", "../secret", "a/../../b", "a//b", "a/./b", "a/", "a\\b", "C:x", "a\nb"}) {
    EXPECT_FALSE(AssetDatabase::IsAssetName(name)) << name;
  }
}

TEST(AssetDatabase, AnAssetOfAnotherTypeIsRefusedByGet) {
  AssetDatabase db(kAssets);
  LogCapture log;
  // Keeps the expected error off the console; the capture still receives it. The switch is static,
  // so it is turned on again below for the tests that follow.
  Log::SetConsoleEnabled(false);
  EXPECT_EQ(db.Get<DbLink>("db/Counter"), nullptr);
  Log::SetConsoleEnabled(true);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Asset 'db/Counter' cannot be loaded: it is another type of asset"));
  EXPECT_NE(db.Find("db/Counter"), nullptr) << "it is still a sound asset";
}

TEST(AssetDatabase, ResetDropsEveryAssetAndReferencesReadEmpty) {
  AssetDatabase db(kAssets);
  Ref<DbCounter> held = db.Get<DbCounter>("db/Counter");
  ASSERT_TRUE(held);
  db.Reset();
  // The reference notices that its target has gone and tests false instead of pointing at a freed
  // object.
  EXPECT_FALSE(held);
  EXPECT_EQ(db.Count(), 0);
  EXPECT_NE(db.Get<DbCounter>("db/Counter"), nullptr) << "read again on next use";
}

TEST(AssetDatabase, AssetsMadeInCodeAreFoundByName) {
  AssetDatabase db(kAssets);
  auto counter = std::make_unique<DbCounter>();
  counter->Value = 99;
  // Ownership passes to the database here, so the local pointer is empty afterwards and the asset
  // is reached by name.
  db.Add("made/InCode", std::move(counter));
  EXPECT_EQ(db.Get<DbCounter>("made/InCode")->Value, 99);
  EXPECT_EQ(db.Find("made/InCode")->AssetName(), "made/InCode");
}

TEST(AssetDatabase, AFileSourcePointsTheSharedDatabaseAtItsFolderOnlyWhenItHasNone) {
  AssetDatabase& shared = AssetDatabase::Instance();
  const std::string before = shared.Root();
  // With the root cleared, the first source sets it. The second source finds a root in place and
  // leaves it alone.
  shared.SetRoot("");
  {
    SceneFileSource source(kAssets);
    EXPECT_EQ(shared.Root(), kAssets);
    SceneFileSource other("/elsewhere");
    EXPECT_EQ(shared.Root(), kAssets);
  }
  // The instance outlives this test, so the root found at the start is put back for whatever runs
  // next.
  shared.SetRoot(before);
}

}  // namespace
}  // namespace engine
