/*
 * Checks that SceneReloader loads the running scene again when the engine ends its frame, and that
 * a failed load leaves that scene and its objects in place. A scene source with a switch stands in
 * for a file, and its build counter tells a scene that was built from one that was only asked for.
 * Reload just requests the load, so the tests run a frame before they look at the result.
 */
#include "engine/window/SceneReloader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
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
      // Points at the source's own counter, so the source must outlive the scenes it prepares.
      int* builds;
      explicit Prepared(int* b) : builds(b) {}
      void Instantiate(Engine& engine) override {
        // Counted here and not in Prepare, so a load that fails adds nothing.
        ++*builds;
        engine.CreateObject("Ring");
      }
    };
    return std::make_unique<Prepared>(&builds);
  }
};

// Starts each test with Arena already loaded once, so builds and LoadCount begin at 1.
struct ReloadFixture {
  Engine engine;
  EditableScene file;
  LogCapture log;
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
  // Kept to compare identity: a rebuilt scene would have a Ring too, but a different object.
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
  // One build from the fixture and one from the mended file; the broken load in between built
  // nothing.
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

}  // namespace
}  // namespace engine
