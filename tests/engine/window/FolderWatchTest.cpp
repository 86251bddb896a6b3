/*
 * Checks FolderWatch by writing real files below the test binary folder and then draining the
 * watch with TakeSaved. Each drain empties what has gathered, so every expectation covers just the
 * writes since the one before. The name filter is also tested directly, without touching the disk.
 */
#include "engine/window/FolderWatch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

// The stream is a temporary, so the file is written and closed before the next statement runs.
void Save(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

std::vector<std::string> Saved(FolderWatch& watch) {
  std::vector<std::string> saved;
  watch.TakeSaved(saved);
  return saved;
}

TEST(FolderWatch, ReportsEachSavedFileOnceWithItsPathUnderTheFolder) {
  const fs::path root = fs::path(BOXING_TEST_BINARY_DIR) / "watch" / "assets";
  // Leftovers of an earlier run would mean the scenes folder already exists when the watch begins.
  fs::remove_all(root);
  Save(root / "variables" / "Range.json", "{}");
  FolderWatch watch(root);
  ASSERT_TRUE(watch.Watching());
  EXPECT_TRUE(Saved(watch).empty()) << "files there before the watch are not saves";

  Save(root / "variables" / "Range.json", "{ }");
  Save(root / "variables" / "Range.json", "{  }");
  Save(root / "scenes" / "Ring.json", "{}");  // a folder made after the watch began
  // Two saves of Range.json give one entry, and the order follows the first save of each file.
  EXPECT_EQ(Saved(watch), (std::vector<std::string>{"variables/Range.json", "scenes/Ring.json"}));
  EXPECT_TRUE(Saved(watch).empty());

  // An editor that writes a copy and moves it into place.
  Save(root / "scenes" / ".Ring.json.swp", "x");
  Save(root / "scenes" / "4913", "");
  Save(root / "scenes" / "Ring.json~", "{}");
  EXPECT_TRUE(Saved(watch).empty()) << "scratch files are not saves";
  Save(root / "Ring.json.new", "{}");
  fs::rename(root / "Ring.json.new", root / "scenes" / "Ring.json");
  // The .new name does not count as scratch, so it is listed although the file has moved on by
  // then; the move itself is reported under the destination name.
  EXPECT_EQ(Saved(watch), (std::vector<std::string>{"Ring.json.new", "scenes/Ring.json"}));
}

TEST(FolderWatch, AMissingFolderIsNotWatched) {
  FolderWatch watch(fs::path(BOXING_TEST_BINARY_DIR) / "watch" / "no such folder");
  EXPECT_FALSE(watch.Watching());
  std::vector<std::string> saved;
  EXPECT_FALSE(watch.TakeSaved(saved));
}

TEST(FolderWatch, ScratchAndBackupNamesDoNotCount) {
  for (const char* name : {"Ring.json", "ring.png", "a.b.wav"}) EXPECT_TRUE(FolderWatch::CountsAsSave(name)) << name;
  for (const char* name : {".Ring.json.swp", "Ring.json.swp", "Ring.json~", "4913", ".hidden", "x.tmp", "dot."}) {
    EXPECT_FALSE(FolderWatch::CountsAsSave(name)) << name;
  }
}

}  // namespace
}  // namespace engine
