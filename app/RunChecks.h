#pragma once
// What the runner checks before a run starts, so that a run never silently does less than asked.

#include <filesystem>
#include <string>
#include <vector>

namespace engine {
struct RecordingHeader;
}

namespace app {

// The data folder exists (created if missing) and files can be written in it. False with a
// one-line reason otherwise (a file of that name, no permission, a read-only place).
bool PrepareDataFolder(const std::filesystem::path& folder, std::string& error);

// The names of the scenes under <assets>/scenes, sorted.
std::vector<std::string> SceneNamesIn(const std::filesystem::path& assets);

// The game's stored level numbers in a recording's settings must be ones the game can count on
// from (0 to a million): a level count of INT_MAX would wrap on the next level.
bool CheckRecordedLevels(const engine::RecordingHeader& header, std::string& error);

}  // namespace app
