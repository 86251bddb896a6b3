#include "engine/settings/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace engine {
namespace {

std::filesystem::path HomeFolder() {
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') return home;
  if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr) return pw->pw_dir;
  return std::filesystem::current_path();
}

}  // namespace

std::filesystem::path DefaultDataFolder() {
  // Relative values are to be ignored: they would make the folder depend on the working directory.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
    return std::filesystem::path(xdg) / "boxing";
  }
  return HomeFolder() / ".local" / "share" / "boxing";
}

}  // namespace engine
