// Every error names the line and column of the value it is about: keys and lists as well as field
// values; an error in a placement's overrides names the placement's own id, and a value that came
// from a template points at the placement that put it there.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/SceneFileCheck.h"
#include "engine/settings/SettingsTestSupport.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

struct PlaceProbe : ComponentOf<PlaceProbe> {
  Vec3 offset;
};
const RegisterComponent<PlaceProbe> kProbe{"PlaceProbe", [](auto& t) { t.Field("offset", &PlaceProbe::offset); }};

const std::vector<std::string> kLines = {
    R"({"templates": {"Enemy": {"components": [{"type": "PlaceProbe"}], "children": [{"name": "Body"}]}},)",
    R"( "objects": [)",
    R"(  {"id": "enemy1", "name": "Enemy", "template": "Enemy", "overrides": {"children": {"Body/Nose": {"active": false}}}},)",
    R"(  {"id": "enemy2", "name": "Enemy", "template": "Enemy", "overrides": {"components": {"PlaceProbe": {"offset": [1, 2]}}}},)",
    R"(  {"name": "Player", "colour": 3, "components": [{"type": "PlaceProbe", "id": 7}, "Camera"]})",
    R"( ]})",
};

// "line:column" of the first `token` on a line (from 1).
std::string At(size_t line, const std::string& token) {
  return std::to_string(line) + ":" + std::to_string(kLines[line - 1].find(token) + 1);
}

TEST(SceneFileErrorPlaces, StructuralAndOverrideErrorsNameTheirLineColumnAndPlacement) {
  test::TempFolder folder;
  const fs::path scenes = folder / "assets" / "scenes";
  fs::create_directories(scenes);
  const std::string file = (scenes / "Places.json").string();
  {
    std::ofstream out(file);
    for (const std::string& line : kLines) out << line << '\n';
  }
  std::ostringstream out;
  EXPECT_EQ(CheckSceneFiles({file}, out), 5);
  std::vector<std::string> lines;
  std::istringstream in(out.str());
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  const std::vector<std::string> expected = {
      file + ":" + At(3, R"({"active")") +
          R"(: Enemy (placement "enemy1"): overrides.children.Body/Nose: the template has no object "Body/Nose" (a path )"
          R"(of names or an id))",
      file + ":" + At(5, "3,") + ": Player: colour: unknown key",
      file + ":" + At(5, "7}") + ": Player: components[0].id: expected a string, found an integer",
      file + ":" + At(5, R"("Camera")") +
          R"(: Player: components[1]: expected an object {"type": ..., "fields": {...}}, found a string)",
      // The value is in the template as expanded: the placement is where to look.
      file + ":" + At(4, R"({"id": "enemy2")") +
          R"(: Enemy (template Enemy, placement "enemy2"): PlaceProbe.offset: expected a 3-vector: 3 numbers, got a )"
          R"(list of 2)",
      "checked 1 file: 5 errors",
  };
  EXPECT_EQ(lines, expected);
}

}  // namespace
}  // namespace engine
