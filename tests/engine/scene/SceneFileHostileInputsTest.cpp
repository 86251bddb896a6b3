// Files made to break the reader: nested deeper than any stack, template chains thousands long,
// files of gigabytes, numbers no float holds. Each is read, or refused with one line that says
// where, without a crash and in time that grows with the file, not faster (ctest's timeout is the
// guard against a hang; no time is asserted).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/asset/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/SceneFileCheck.h"
#include "engine/scene/SceneFileSource.h"
#include "engine/settings/SettingsTestSupport.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

struct HostileProbe : ComponentOf<HostileProbe> {
  Vec3 offset;
  Color tint;
};
struct HostileTable : DataAsset {
  std::vector<int> cells;
};

const RegisterComponent<HostileProbe> kProbe{"HostileProbe", [](auto& t) {
  t.Field("offset", &HostileProbe::offset);
  t.Field("tint", &HostileProbe::tint);
}};
const RegisterAsset<HostileTable> kTable{"HostileTable", [](auto& t) { t.Field("cells", &HostileTable::cells); }};

// Objects nested `depth` deep as children, named L1, L2, ...
std::string NestedChildren(int depth) {
  std::string text = R"({"objects": [)";
  for (int i = 1; i <= depth; ++i) text += R"({"name": "L)" + std::to_string(i) + R"(", "children": [)";
  for (int i = 1; i <= depth; ++i) text += "]}";
  return text + "]}";
}

enum class Link { Root, Child };

// Templates T0 .. T<n-1>, each placing the next (`down`: the one before) at its root or as its
// child; the last is a plain object "Leaf". `place` names the template the scene places, if any.
std::string TemplateChain(int n, Link link, bool down, const char* place) {
  std::string text = R"({"templates": {)";
  for (int i = 0; i < n; ++i) {
    const int next = down ? i - 1 : i + 1;
    text += (i > 0 ? ", " : "") + std::string("\"T") + std::to_string(i) + "\": ";
    if (next < 0 || next >= n) {
      text += R"({"name": "Leaf", "components": [{"type": "HostileProbe"}]})";
    } else if (link == Link::Root) {
      text += R"({"template": "T)" + std::to_string(next) + "\"}";
    } else {
      text += R"({"children": [{"template": "T)" + std::to_string(next) + "\"}]}";
    }
  }
  text += R"(}, "objects": [)";
  if (place) text += R"({"id": "top", "template": ")" + std::string(place) + "\"}";
  return text + "]}";
}

class HostileFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsoleEnabled(false);
    fs::create_directories(root / "scenes");
    fs::create_directories(root / "tables");
  }
  void TearDown() override { Log::SetConsoleEnabled(true); }

  std::string WriteScene(const std::string& name, const std::string& text) {
    const fs::path file = root / "scenes" / (name + ".json");
    std::ofstream(file, std::ios::binary) << text;
    return file.string();
  }
  // The error a load gives, without the line and column after the path.
  std::string LoadError(const std::string& name) {
    std::string error;
    EXPECT_EQ(source.Prepare(name, error), nullptr);
    return std::regex_replace(error, std::regex("^([^:]*):[0-9]+:[0-9]+: "), "$1: ");
  }
  // What `boxing check` prints, without the lines and columns.
  std::string CheckOutput(const std::string& file) {
    std::ostringstream out;
    CheckSceneFiles({file}, out);
    return std::regex_replace(out.str(), std::regex("(\\.json):[0-9]+:[0-9]+: "), "$1: ");
  }

  test::TempFolder folder;
  fs::path root = folder / "assets";
  AssetDatabase assets{root.string()};
  SceneFileSource source{root.string(), assets};
};

TEST_F(HostileFiles, NestingBeyondTheLimitsIsRefusedNamingWhereAndDepthUpToThemLoads) {
  const std::string deepest = WriteScene("Deepest", NestedChildren(128));
  std::string error;
  EXPECT_NE(source.Prepare("Deepest", error), nullptr) << error;
  EXPECT_EQ(CheckOutput(deepest), "checked 1 file: no errors\n");

  // One level more is refused by the reader, naming the object whose children go too deep.
  const std::string over = WriteScene("Over", NestedChildren(129));
  const std::string line = over + ": L1/L2/.../L128: children: objects nest more than 128 levels deep";
  EXPECT_EQ(LoadError("Over"), line);
  EXPECT_EQ(CheckOutput(over), line + "\nchecked 1 file: 1 error\n");

  // 10,000 levels (20,000 of JSON) stop the parser at its limit, with the line and column.
  const std::string huge = WriteScene("Huge", NestedChildren(10000));
  const std::regex jsonLimit(".*/Huge.json: values nest more than 512 levels deep at line 1, column [0-9]+ "
                             "\\(in objects\\[0\\]\\)");
  EXPECT_TRUE(std::regex_match(LoadError("Huge"), jsonLimit)) << LoadError("Huge");
  EXPECT_TRUE(std::regex_search(CheckOutput(huge), jsonLimit));
}

TEST_F(HostileFiles, ATemplateChainTenThousandLongMakesOneObjectPlacedOrNot) {
  // A template whose root places the next: the chain is followed in a loop, however long.
  WriteScene("Chain", TemplateChain(10000, Link::Root, false, "T0"));
  Engine engine;
  engine.Scenes().AddSource(source);
  std::string error;
  ASSERT_TRUE(engine.Scenes().LoadNow(engine, "Chain", SceneLoadMode::Replace, &error)) << error;
  SceneObject* leaf = engine.FindObject("Leaf");
  ASSERT_NE(leaf, nullptr);
  EXPECT_NE(leaf->GetComponent<HostileProbe>(), nullptr);
  EXPECT_EQ(engine.Objects().size(), 1u);

  // Unplaced, both ways round: read once from the top of the chain, not once from every link.
  for (bool down : {false, true}) {
    SCOPED_TRACE(down ? "down" : "up");
    EXPECT_EQ(CheckOutput(WriteScene("Unplaced", TemplateChain(10000, Link::Root, down, nullptr))),
              "checked 1 file: no errors\n");
  }
}

TEST_F(HostileFiles, ATemplateChainNestingChildrenTenThousandDeepIsRefusedOnce) {
  struct Case {
    bool down;
    const char* place;
    const char* error;
  };
  const Case cases[] = {
      {false, "T0", "T0/T1/.../T127 (template T127): children: objects nest more than 128 levels deep"},
      {false, nullptr, "@T0/T1/.../T127 (template T127): children: objects nest more than 128 levels deep"},
      {true, nullptr, "@T9999/T9998/.../T9872 (template T9872): children: objects nest more than 128 levels deep"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    const std::string file = WriteScene("Tower", TemplateChain(10000, Link::Child, c.down, c.place));
    EXPECT_EQ(CheckOutput(file), file + ": " + c.error + "\nchecked 1 file: 1 error\n");
  }
}

TEST_F(HostileFiles, TemplatesThatExpandBeyondTheBudgetAreRefusedOnce) {
  // Each link of a chain adds a component, so each copies all the ones before it; and a template
  // placing the one before twice doubles at every level. A few kilobytes would ask for gigabytes.
  std::string chain = R"({"templates": {"C0": {"name": "Leaf"})";
  for (int i = 1; i < 10000; ++i) {
    chain += ", \"C" + std::to_string(i) + R"(": {"template": "C)" + std::to_string(i - 1) +
             R"(", "components": [{"type": "HostileProbe"}]})";
  }
  chain += R"(}, "objects": [{"template": "C9999"}]})";
  std::string doubling = R"({"templates": {"D0": {"name": "Leaf"})";
  for (int i = 1; i < 40; ++i) {
    const std::string below = "{\"template\": \"D" + std::to_string(i - 1) + "\"}";
    doubling += ", \"D" + std::to_string(i) + R"(": {"children": [)" + below + ", " + below + "]}";
  }
  doubling += R"(}, "objects": [{"template": "D39"}]})";
  const std::string budget = ": template: the templates of this file expand to more than 1000000 values (each "
                             "placement copies its template's tree)";
  const std::string chainFile = WriteScene("Chain", chain);
  const std::string doublingFile = WriteScene("Doubling", doubling);
  EXPECT_EQ(CheckOutput(chainFile), chainFile + ": C9001" + budget + "\nchecked 1 file: 1 error\n");
  EXPECT_TRUE(std::regex_match(CheckOutput(doublingFile),
                               std::regex(".*/Doubling.json: D39/D38/.../D[0-9]+: template: the templates .*\n"
                                          "checked 1 file: 1 error\n")))
      << CheckOutput(doublingFile);
}

TEST_F(HostileFiles, FilesAboveTheSizeLimitsAreRefusedBeforeTheyAreRead) {
  // Sparse files of a gigabyte: reading one would show as a parse error, not as its size.
  const std::string giant = WriteScene("Giant", "");
  fs::resize_file(giant, std::uintmax_t{1} << 30);
  const std::string giantAsset = (root / "tables" / "Giant.json").string();
  std::ofstream(giantAsset).close();
  fs::resize_file(giantAsset, std::uintmax_t{1} << 30);
  EXPECT_EQ(LoadError("Giant"), giant + ": is 1024.0 MiB, more than the 16 MiB a scene file may be");
  EXPECT_EQ(CheckOutput(giant), giant + ": is 1024.0 MiB, more than the 16 MiB a scene file may be\n"
                                        "checked 1 file: 1 error\n");
  EXPECT_EQ(CheckOutput(giantAsset), giantAsset + ": is 1024.0 MiB, more than the 64 MiB a data asset file may "
                                                  "be\nchecked 1 file: 1 error\n");
  // The game's own asset reads keep the same limit.
  std::string assetError;
  EXPECT_EQ(assets.Load("tables/Giant", assetError), nullptr);
  EXPECT_NE(assetError.find("is 1024.0 MiB, more than the 64 MiB a data asset file may be"), std::string::npos)
      << assetError;

  // Sound JSON just over the scene limit is refused too; a data asset of that size is not.
  const std::string padding((std::size_t{16} << 20) + 1, ' ');
  const std::string big = WriteScene("Big", R"({"objects": []})" + padding);
  EXPECT_EQ(LoadError("Big"), big + ": is 16.0 MiB, more than the 16 MiB a scene file may be");
  EXPECT_EQ(CheckOutput(big), big + ": is 16.0 MiB, more than the 16 MiB a scene file may be\n"
                                    "checked 1 file: 1 error\n");
  const std::string table = (root / "tables" / "Big.json").string();
  std::ofstream(table, std::ios::binary) << R"({"type": "HostileTable", "fields": {"cells": [1, 2]}})" << padding;
  EXPECT_EQ(CheckOutput(table), "checked 1 file: no errors\n");
}

TEST_F(HostileFiles, VectorScaleAndColourComponentsNoFloatHoldsAreRefusedLikeScalars) {
  struct Case {
    const char* object;  // members of the object "Player"
    const char* error;   // after "<file>: Player: "
  };
  const Case cases[] = {
      {R"("position": [0, 1e39, 0])", "position[1]: 1e+39 is out of range for a float"},
      {R"("scale": {"x": 1, "y": 1, "z": -1e308})", "scale.z: -1e+308 is out of range for a float"},
      {R"("rotation": [1e300, 0, 0])", "rotation[0]: 1e+300 is out of range for a float"},
      {R"("components": [{"type": "HostileProbe", "fields": {"offset": [0, 0, 3.5e38]}}])",
       "HostileProbe.offset[2]: 3.5e+38 is out of range for a float"},
      {R"("components": [{"type": "HostileProbe", "fields": {"tint": [1, 1e39, 1]}}])",
       "HostileProbe.tint[1]: 1e+39 is out of range for a float"},
      {R"("position": [0, 1])", "position: expected a 3-vector: 3 numbers, got a list of 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.object);
    const std::string file = WriteScene("Far", R"({"objects": [{"name": "Player", )" + std::string(c.object) + "}]}");
    EXPECT_EQ(LoadError("Far"), file + ": Player: " + c.error);
  }
}

}  // namespace
}  // namespace engine
