/*
 * Checks that DefaultDataFolder() builds its path from XDG_DATA_HOME when that holds an absolute
 * path, and from HOME when it is unset, empty or relative.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "engine/settings/DataFolder.h"

namespace engine {
namespace {

// Sets or clears an environment variable for one test and restores it afterwards.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // Copied into a string at once, because a later setenv or unsetenv may invalidate the text
    // getenv points to.
    if (const char* old = getenv(name)) old_ = old;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  // Kept as a pointer, so the name must outlive this object; the test passes literals.
  const char* name_;
  // Holds no value if the variable was unset before, which the destructor tells apart from an
  // empty one.
  std::optional<std::string> old_;
};

TEST(DataFolder, FollowsXdgDataHomeAndFallsBackToHome) {
  struct Case {
    const char* xdg;
    const char* expected;
  };
  const Case cases[] = {
      {"/data/xdg", "/data/xdg/boxing"},
      {nullptr, "/home/player/.local/share/boxing"},
      {"", "/home/player/.local/share/boxing"},
      {"relative/dir", "/home/player/.local/share/boxing"},  // relative values are ignored
  };
  const ScopedEnv home("HOME", "/home/player");
  for (const Case& c : cases) {
    const ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    EXPECT_EQ(DefaultDataFolder(), std::filesystem::path(c.expected)) << (c.xdg ? c.xdg : "(unset)");
  }
}

}  // namespace
}  // namespace engine
