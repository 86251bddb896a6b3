/*
 * Checks that a reload asked for through SceneReloader is carried out at the end of the engine's
 * frame, and that a failed one leaves the running scene in place and its error readable. The first
 * tests use an in-memory scene source that counts its builds and can be told to fail; the later
 * ones use real JSON files with an asset database. Both fixtures load their scene before the test
 * body starts, so a test then changes the source, calls Reload and runs a frame to see the result.
 */
#include "engine/window/SceneReloader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "ReloadFiles.h"
#include "engine/asset/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneFileSource.h"
#include "engine/scene/SceneManager.h"

namespace engine {
namespace {

// A scene "file" that can be broken and mended between loads.
struct EditableScene final : SceneSource {
  bool broken = false;
  int builds = 0;
  bool Contains(const std::string& name) const override { return name == "Arena"; }
  std::unique_ptr<PreparedScene> Prepare(const std::string&, std::string& error) override {
    if (broken) {
      error = "Arena.json: object \"Ring\": dangling reference";
      return nullptr;
    }
    struct Prepared final : PreparedScene {
      // Points at the source's counter, so the source must outlive whatever it has prepared.
      int* builds;
      explicit Prepared(int* b) : builds(b) {}
      void Instantiate(Engine& engine) override {
        // Counted here and not in Prepare, so a load that fails to prepare leaves the count alone.
        ++*builds;
        engine.CreateObject("Ring");
      }
    };
    return std::make_unique<Prepared>(&builds);
  }
};

struct ReloadFixture {
  Engine engine;
  EditableScene file;
  LogCapture log;
  // The load here is the first build, so a test starts at builds == 1 and a successful reload
  // makes it 2.
  ReloadFixture() {
    engine.Scenes().AddSource(file);
    engine.Scenes().LoadNow(engine, "Arena", SceneLoadMode::Replace);
  }
};

TEST(SceneReloader, LoadsTheRunningSceneAgainAtTheEndOfTheFrame) {
  ReloadFixture f;
  SceneReloader reloader(f.engine);
  ASSERT_TRUE(reloader.Reload());
  EXPECT_EQ(f.file.builds, 1) << "not before the frame ends";
  f.engine.RunFrame();
  EXPECT_EQ(f.file.builds, 2);
  EXPECT_EQ(f.engine.Scenes().LoadCount(), 2);
  EXPECT_NE(f.engine.FindObject("Ring"), nullptr);
  EXPECT_FALSE(reloader.HasError());
}

TEST(SceneReloader, ABrokenFileKeepsItsErrorAndTheRunningSceneUntilALoadSucceeds) {
  ReloadFixture f;
  SceneReloader reloader(f.engine);
  const SceneObject* ring = f.engine.FindObject("Ring");
  f.file.broken = true;
  ASSERT_TRUE(reloader.Reload());
  f.engine.RunFrame();
  EXPECT_EQ(reloader.Error(), "Arena: Arena.json: object \"Ring\": dangling reference");
  EXPECT_EQ(f.engine.FindObject("Ring"), ring) << "the running scene goes on";
  EXPECT_EQ(f.engine.Scenes().ActiveSceneName(), "Arena");
  f.engine.RunFrame();
  EXPECT_TRUE(reloader.HasError()) << "the error stays up";

  f.file.broken = false;
  ASSERT_TRUE(reloader.Reload());
  f.engine.RunFrame();
  EXPECT_FALSE(reloader.HasError());
  // One build from the fixture and one from the mended file; the failed try returned null before
  // there was anything to instantiate.
  EXPECT_EQ(f.file.builds, 2);
}

TEST(SceneReloader, WithNoSceneRunningThereIsNothingToReload) {
  Engine engine;
  SceneReloader reloader(engine);
  EXPECT_FALSE(reloader.Reload());
  EXPECT_EQ(reloader.Error(), "no scene is running");
}

TEST(SceneReloader, StopsListeningWhenItGoes) {
  ReloadFixture f;
  {
    SceneReloader reloader(f.engine);
  }
  f.file.broken = true;
  EXPECT_FALSE(f.engine.Scenes().LoadNow(f.engine, "Arena", SceneLoadMode::Replace));  // must not reach it
}

// The folder of the running test: ctest runs the tests of this file side by side.
std::filesystem::path OwnReloadFolder() {
  // ReloadFolder empties its root when made, so two tests sharing a path would delete each other's
  // files.
  const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
  return std::filesystem::path(BOXING_TEST_BINARY_DIR) / "reload" / t->name() / "assets";
}

// The Ring scene from files, read through a database of its own.
struct FileReloadFixture {
  // Members are built in this order and destroyed in reverse: the folder's files are written
  // before the database and the scene source get its path, and the reloader and the engine go
  // before the database and source they use.
  test::ReloadFolder folder{OwnReloadFolder()};
  AssetDatabase assets{folder.Root().string()};
  SceneFileSource files{folder.Root().string(), assets};
  Engine engine;
  LogCapture log;
  SceneReloader reloader{engine, &assets};
  FileReloadFixture() {
    engine.Scenes().AddSource(files);
    EXPECT_TRUE(engine.Scenes().LoadNow(engine, "Ring", SceneLoadMode::Replace));
  }
  void ReloadNow() {
    ASSERT_TRUE(reloader.Reload());
    engine.RunFrame();
  }
};

TEST(SceneReloader, ReadsAnEditedAssetAfreshAndKeepsTheOldOneUntilItsHoldersAreGone) {
  FileReloadFixture f;
  ASSERT_EQ(test::ProbeValue(f.engine), 3.0f);
  const Ref<test::ReloadNumber> old = test::FindProbe(f.engine)->number;
  // Only the object in memory becomes 4; the file still says 3. That tells the old asset apart
  // from both a fresh read of the old file and the 7 written next.
  old.Get()->Value = 4;  // changed while running

  f.folder.WriteNumber(7);
  ASSERT_TRUE(f.reloader.Reload());
  EXPECT_EQ(old.Get()->Value, 4.0f) << "the running scene's asset is left alone until the new scene is in";
  f.engine.RunFrame();
  EXPECT_EQ(test::ProbeValue(f.engine), 7.0f);
  // Compares addresses of the field, since an equal value could also come from a second copy.
  EXPECT_EQ(&f.assets.Get<test::ReloadNumber>("numbers/Power")->Value, &test::FindProbe(f.engine)->number->Value)
      << "the new asset is the one the database hands out";
  // The Ref held by the test does not keep the asset alive: it reads null once the old scene's
  // holders are gone.
  EXPECT_EQ(old.Get(), nullptr) << "nothing from the old scene holds it any more";
  EXPECT_EQ(f.assets.RetiredCount(), 0);
  EXPECT_FALSE(f.reloader.HasError());
}

TEST(SceneReloader, ABrokenAssetKeepsTheRunningSceneWithItsAssetsAndShowsTheError) {
  FileReloadFixture f;
  const test::ReloadProbe* probe = test::FindProbe(f.engine);
  struct Case {
    const char* what;
    const char* text;
    const char* error;  // part of the reloader's error
  };
  const Case cases[] = {
      {"type misspelt", R"({ "type": "ReloadNumbr", "fields": { "Value": 9 } })",
       "unknown asset type \"ReloadNumbr\" (did you mean \"ReloadNumber\"?)"},
      {"field misspelt", R"({ "type": "ReloadNumber", "fields": { "Valeu": 9 } })",
       "ReloadNumber has no field \"Valeu\" (did you mean \"Value\"?)"},
      {"invalid JSON", R"({ "type": "ReloadNumber", "fields": { "Value": 9 )", "invalid JSON"},
  };
  // The cases build on each other: a failed reload must leave the first load's probe and its 3 in
  // place for the next case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    f.folder.Write("numbers/Power.json", c.text);
    f.ReloadNow();
    EXPECT_NE(f.reloader.Error().find(c.error), std::string::npos) << f.reloader.Error();
    EXPECT_NE(f.reloader.Error().find("Power.json"), std::string::npos) << f.reloader.Error();
    EXPECT_EQ(test::FindProbe(f.engine), probe) << "the running scene goes on";
    EXPECT_EQ(test::ProbeValue(f.engine), 3.0f) << "with the asset it had";
    EXPECT_EQ(f.assets.Get<test::ReloadNumber>("numbers/Power"), probe->number.Get()) << "still the cached one";
  }
  f.folder.WriteNumber(8);
  f.ReloadNow();
  EXPECT_FALSE(f.reloader.HasError()) << f.reloader.Error();
  EXPECT_EQ(test::ProbeValue(f.engine), 8.0f);
  EXPECT_EQ(f.assets.RetiredCount(), 0) << "the failed tries' reads went with the old scene";
}

TEST(SceneReloader, AnObjectThatSurvivesTheReloadKeepsTheAssetItHolds) {
  FileReloadFixture f;
  SceneObject& keeper = f.engine.CreateObject("Keeper");
  keeper.SurviveSceneLoads();
  Ref<test::ReloadNumber> held = test::FindProbe(f.engine)->number;
  auto& keep = keeper.AddComponent<test::ReloadProbe>();
  keep.number = held;

  f.folder.WriteNumber(5);
  f.ReloadNow();
  EXPECT_EQ(test::ProbeValue(f.engine), 5.0f);
  ASSERT_NE(keep.number.Get(), nullptr) << "not destroyed under its holder";
  EXPECT_EQ(keep.number->Value, 3.0f);
  // The one retired asset is the 3 that Keeper's component still holds; the new scene reads the 5.
  EXPECT_EQ(f.assets.RetiredCount(), 1);
}

}  // namespace
}  // namespace engine
