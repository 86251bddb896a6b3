#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/RunBoxing.h"

// Long runs of the whole game through the runner: left out of the sanitizer pass, whose own long
// reliability run covers that build.

namespace {

namespace fs = std::filesystem;

// Twenty levels played to the end: no level may lock the player out (a finishing punch that misses
// used to freeze the view off the enemy for good).
void PlayTwentyLevels(int seed) {
  const fs::path data = fs::path(BOXING_TEST_BINARY_DIR) / ("autoplay_long_seed" + std::to_string(seed));
  fs::remove_all(data);
  const app::test::BoxingRun run =
      app::test::RunBoxing("--autoplay --levels 20 --seed " + std::to_string(seed) + " --data-dir " + data.string());
  const std::string out = run.out + run.err;
  EXPECT_EQ(run.status, 0) << out.substr(out.size() > 3000 ? out.size() - 3000 : 0);
  EXPECT_NE(out.find("played 20 levels"), std::string::npos);
  EXPECT_NE(out.find("level completed: level 20,"), std::string::npos);
  fs::remove_all(data);
}

TEST(AutoplayLongRun, TwentyLevelsPlayToTheEndOnSeed1) { PlayTwentyLevels(1); }
TEST(AutoplayLongRun, TwentyLevelsPlayToTheEndOnSeed2) { PlayTwentyLevels(2); }
TEST(AutoplayLongRun, TwentyLevelsPlayToTheEndOnSeed3) { PlayTwentyLevels(3); }

}  // namespace
