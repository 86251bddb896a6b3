/*
 * Runs the scene file checker on one small scene whose "layers" table changes from case to case,
 * and compares the whole printed report, position included. The cases share one file in a fresh
 * temporary folder, each overwriting the one before.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/scene/SceneFileCheck.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(SceneLayerNames, ALayerNamedTwiceOrANameGivenTwoLayersIsRefused) {
  std::string pattern = (fs::temp_directory_path() / "layer-names-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path scenes = fs::path(pattern) / "assets" / "scenes";
  fs::create_directories(scenes);
  struct Case {
    const char* layers;
    const char* error;  // after the file; nullptr: sound
  };
  // The text before the table is 11 columns long, so the value of "8" starts at column 18 and that
  // of "9" at column 32. The third table breaks both rules, and only the doubled layer is
  // expected.
  const Case cases[] = {
      {R"({"8": "Enemy", "08": "Glove"})", ":1:18: layers.8: layer 8 is named twice"},
      {R"({"8": "Enemy", "9": "Enemy"})", ":1:32: layers.9: the layer name \"Enemy\" is used twice (also by layer 8)"},
      {R"({"8": "Enemy", "9": "Glove", "08": "Enemy"})", ":1:18: layers.8: layer 8 is named twice"},
      {R"({"8": "Enemy", "9": "Glove"})", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layers);
    const fs::path file = scenes / "Layers.json";
    std::ofstream(file) << R"({"layers": )" << c.layers << R"(, "objects": [{"name": "Player", "layer": 8}]})";
    std::ostringstream out;
    const int errors = CheckSceneFiles({file.string()}, out);
    if (c.error == nullptr) {
      EXPECT_EQ(errors, 0) << out.str();
    } else {
      EXPECT_EQ(out.str(), file.string() + c.error + "\nchecked 1 file: 1 error\n");
    }
  }
  fs::remove_all(pattern);
}

}  // namespace
}  // namespace engine
