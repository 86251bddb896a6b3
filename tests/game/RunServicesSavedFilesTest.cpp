/*
 * Saves a string through the run's installed services, loads it back and checks that the file lies
 * in the chosen data folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/RunServices.h"
#include "core/SaveLoadOperation.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"

namespace {

namespace fs = std::filesystem;
using com::orvane::core::SaveLoadOperation;

// The runner's own set-up is all a run needs for saved files: they go to its data folder.
TEST(RunServicesSavedFiles, ARunSavesAndLoadsObjectsInItsDataFolder) {
  const fs::path data = fs::path(BOXING_TEST_BINARY_DIR) / "run_services_saved_files";
  // A file left by an earlier run would satisfy the exists check below, so the folder is cleared
  // first; a failed ASSERT skips the clean-up at the end.
  fs::remove_all(data);
  {
    engine::Engine engine;
    app::RunServicesOptions options;
    options.dataFolder = data;
    app::InstallRunServices(engine, options);
    engine::LogCapture log;
    const std::string progress = "level 7, 120 coins";
    ASSERT_TRUE(SaveLoadOperation::SaveData(progress, nullptr, "progress", "dat"));
    EXPECT_TRUE(fs::exists(data / "progress.dat"));
    std::string loaded;
    ASSERT_TRUE(SaveLoadOperation::LoadData<std::string>(nullptr, [&](std::string v) { loaded = std::move(v); },
                                                         "progress", "dat"));
    // No frame runs between the load and this check, so the callback must have been called before
    // LoadData returned.
    EXPECT_EQ(loaded, progress);
    EXPECT_FALSE(log.Contains("No data folder for saved files"));
  }
  // The inner scope has ended, so the engine is already destroyed when its folder goes.
  fs::remove_all(data);
}

}  // namespace
