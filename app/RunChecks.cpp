/*
 * Holds independent checks and lookups on what a run needs: a data folder that takes files, the
 * list of scenes, and stored levels within range. The two checks return false with the reason in
 * `error`.
 */
#include "app/RunChecks.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include "engine/input/InputRecording.h"

namespace app {

bool PrepareDataFolder(const std::filesystem::path& folder, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // A plain file in the folder's place is caught first, so that it gets a message of its own.
  if (fs::exists(folder, ec) && !fs::is_directory(folder, ec)) {
    error = "the data folder " + folder.string() + " is a file, not a folder";
    return false;
  }
  fs::create_directories(folder, ec);
  if (ec || !fs::is_directory(folder)) {
    error = "the data folder " + folder.string() + " cannot be created: " + (ec ? ec.message() : "not a folder");
    return false;
  }
  // Settings, saved files and the analytics log are all written here: try one.
  const fs::path probe = folder / ".boxing-write-check";
  {
    // Existing is not enough: only a real write, flushed so that errors show in the stream, proves
    // the folder can be used.
    std::ofstream out(probe, std::ios::trunc);
    out << "ok\n";
    out.flush();
    if (!out) {
      error = "the data folder " + folder.string() + " cannot be written";
      fs::remove(probe, ec);
      return false;
    }
  }
  fs::remove(probe, ec);
  return true;
}

std::vector<std::string> SceneNamesIn(const std::filesystem::path& assets) {
  std::vector<std::string> names;
  std::error_code ec;
  // With the error code passed, a missing scenes folder gives an empty list instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(assets / "scenes", ec)) {
    if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
  }
  // Directory iteration has no fixed order.
  std::sort(names.begin(), names.end());
  return names;
}

bool CheckRecordedLevels(const engine::RecordingHeader& header, std::string& error) {
  constexpr int kMostLevels = 1'000'000;
  for (const auto& [key, value] : header.settings) {
    if (key != "Game_Level_Pref" && key != "Game_Level_Pref_TEMP") continue;
    const int* level = std::get_if<int>(&value);
    // Both ends are allowed: 0 and 1000000 pass, -1 and 1000001 do not.
    if (level && (*level < 0 || *level > kMostLevels)) {
      error = "the recording's stored level \"" + key + "\" is " + std::to_string(*level) + ", out of range (0 to " +
              std::to_string(kMostLevels) + ")";
      return false;
    }
  }
  return true;
}

}  // namespace app
