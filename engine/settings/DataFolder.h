#pragma once

#include <filesystem>

namespace engine {

// The folder for the game's persistent files: $XDG_DATA_HOME/boxing, or ~/.local/share/boxing when
// XDG_DATA_HOME is unset, empty or relative. Not created here.
std::filesystem::path DefaultDataFolder();

}  // namespace engine
