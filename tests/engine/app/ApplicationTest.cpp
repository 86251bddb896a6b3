/*
 * Installs an Application on an engine and checks two things it adds: settings written during a
 * frame or a pause are committed without an explicit call, and local time moves on with the
 * frames. The first test writes through a component, then reopens the file to see what was stored.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/app/Application.h"
#include "engine/core/Engine.h"

namespace engine {
namespace {

struct Writer : ComponentOf<Writer> {
  void OnUpdate() override { CurrentSettings().SetInt("FRAME", static_cast<int>(GetEngine().GetTime().FrameCount())); }
  void OnApplicationPause(bool paused) override {
    if (paused) CurrentSettings().SetString("PAUSED", "yes");
  }
};

// Deletes what an earlier run left, since old values in the file could make the test pass.
std::filesystem::path FreshFolder(const char* name) {
  auto dir = std::filesystem::path(BOXING_TEST_BINARY_DIR) / name;
  std::filesystem::remove_all(dir);
  return dir;
}

TEST(Application, SettingsOfAFrameAreCommittedAtItsEndAndOnPause) {
  const auto dir = FreshFolder("app_commit");
  {
    // The block ends the engine before the file is opened again, so the values read below come
    // from disk.
    Engine engine;
    Application::Install(engine, {.dataFolder = dir, .seed = 7});
    engine.CreateObject("w").AddComponent<Writer>();
    engine.RunFrames(3);
    EXPECT_FALSE(CurrentSettings().HasPendingChanges());
    engine.NotifyPause(true);
    EXPECT_FALSE(CurrentSettings().HasPendingChanges());
  }
  auto store = SettingsStore::OpenFile(dir / "settings.db");
  EXPECT_EQ(store->GetInt("FRAME"), 3);
  EXPECT_EQ(store->GetString("PAUSED"), "yes");
}

TEST(Application, LocalTimeAdvancesWithTheEnginesRealTime) {
  Engine engine;
  std::tm start{};
  start.tm_year = 2020 - 1900;
  start.tm_mon = 0;
  start.tm_mday = 1;
  start.tm_hour = 23;
  start.tm_min = 59;
  start.tm_sec = 59;
  // Lets mktime work out daylight saving itself. It reads the fields as local time, so the test
  // holds in any time zone.
  start.tm_isdst = -1;
  const auto t0 = std::chrono::system_clock::from_time_t(std::mktime(&start));
  Application& app = Application::Install(engine, {.startTime = t0});
  // 60 frames are one second, which carries 23:59:59 over to midnight of the next day.
  engine.RunFrames(60);
  const LocalDateTime now = app.LocalNow();
  EXPECT_EQ(now.year, 2020);
  EXPECT_EQ(now.month, 1);
  EXPECT_EQ(now.day, 2);
  EXPECT_EQ(now.hour, 0);
  EXPECT_EQ(now.second, 0);
  EXPECT_STREQ(Application::Version(), BOXING_VERSION);
}

}  // namespace
}  // namespace engine
