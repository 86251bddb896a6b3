// `boxing decals` through the built binary, on an assets folder of its own.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "RunBoxing.h"
#include "engine/asset/AssetDatabase.h"
#include "engine/log/Log.h"
#include "gameplay/DecyleTexturesContainer.h"

namespace app::test {
namespace {

namespace fs = std::filesystem;

fs::path Assets(const std::string& name) {
  const fs::path root = FreshPath(name);
  fs::create_directories(root / "textures");
  fs::copy_file(BOXING_SOURCE_DIR "/assets/textures/paint-tiles.png", root / "textures/tiles.png");
  fs::copy_file(BOXING_SOURCE_DIR "/assets/textures/splat.png", root / "textures/splat.png");
  return root;
}

// Two textures into one new container, then a second run that keeps and one that replaces an
// entry; the file reads back with the grids asked for.
TEST(DecalsCommand, WritesAContainerThatKeepsItsEntriesAndReadsBack) {
  const fs::path root = Assets("decals-write");
  const std::string at = "--assets " + root.string() + " ";
  BoxingRun first = RunBoxing("decals " + at + "textures/tiles decals/Walls");
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_NE(first.out.find("textures/tiles: square, 20 x 20 cells, 25600 pixel records; entry 0"), std::string::npos)
      << first.out;
  BoxingRun second = RunBoxing("decals " + at + "textures/splat decals/Walls --shape circle --area 0.25 --spread 2");
  ASSERT_EQ(second.status, 0) << second.err;
  EXPECT_NE(second.out.find("entry 1"), std::string::npos) << second.out;
  BoxingRun kept = RunBoxing("decals " + at + "textures/tiles decals/Walls --area 0.5");
  ASSERT_EQ(kept.status, 0) << kept.err;
  EXPECT_NE(kept.out.find("already has entry 0"), std::string::npos) << kept.out;
  BoxingRun replaced = RunBoxing("decals " + at + "textures/tiles decals/Walls --area 0.5 --override");
  ASSERT_EQ(replaced.status, 0) << replaced.err;

  engine::Log::SetConsoleEnabled(false);
  engine::AssetDatabase db(root.string());
  const auto* c = db.Get<com::orvane::gameplay::DecyleTexturesContainer>("decals/Walls");
  engine::Log::SetConsoleEnabled(true);
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->Count(), 2);
  EXPECT_EQ(c->decyleTextureInfo[0].numberOfPixelGroupInfo, 4);  // replaced: 2 x 2
  EXPECT_EQ(c->decyleTextureInfo[1].numberOfPixelGroupInfo, 16);
  EXPECT_EQ(c->decyleTextureInfo[1].texture2D->AssetName(), "textures/splat");
}

// Bad arguments exit with 2; a texture that does not read, a refused preparation or a container
// that does not read exit with 1 and leave the files as they were.
TEST(DecalsCommand, RefusesBadRequestsAndLeavesBrokenFilesAlone) {
  const fs::path root = Assets("decals-refuse");
  const std::string at = "--assets " + root.string() + " ";
  struct Case {
    std::string args;
    int status;
    const char* says;
  };
  fs::create_directories(root / "decals");
  std::ofstream(root / "decals/Broken.json") << "{\"type\": \"DecyleTexturesContainer\", \"fields\": {\"nope\": 1}}";
  const Case cases[] = {
      {"textures/tiles", 2, "takes a texture and a container"},
      {"textures/tiles decals/A --shape star", 2, "--shape is square or circle"},
      {"textures/tiles decals/A --area wide", 2, "--area needs a number"},
      {"textures/tiles ../outside", 2, "is not an asset name"},
      {"textures/missing decals/A", 1, "cannot read the texture"},
      {"textures/tiles decals/A --area 0", 1, "refused"},
      {"textures/tiles decals/Broken", 1, "left as it is"},
  };
  for (const Case& c : cases) {
    BoxingRun run = RunBoxing("decals " + at + c.args);
    EXPECT_EQ(run.status, c.status) << c.args;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << c.args << ": " << run.err;
  }
  EXPECT_FALSE(fs::exists(root / "decals/A.json"));
  EXPECT_FALSE(fs::exists(root / "outside.json"));
  std::ifstream broken(root / "decals/Broken.json");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(broken), {}),
            "{\"type\": \"DecyleTexturesContainer\", \"fields\": {\"nope\": 1}}");
  BoxingRun help = RunBoxing("decals --help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("usage: boxing decals"), std::string::npos);
}

}  // namespace
}  // namespace app::test
