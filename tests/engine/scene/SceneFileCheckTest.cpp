/*
 * Checks the report that CheckSceneFiles writes for scene files, asset files and folders. Two
 * small types are registered first so that the fixture files can name them. Check then runs the
 * checker into a string and returns its error count with the split lines, which are compared
 * whole, text and order included. The last test adds a check of its own to the checker and takes
 * it away again.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/SceneFileCheck.h"

namespace engine {
namespace {

const std::string kAssets = BOXING_TEST_FIXTURES "/check/assets";

struct CheckLook : DataAsset {
  float Value = 0;
  // A reference to its own type lets an asset file hold a broken reference without needing a
  // scene.
  Ref<CheckLook> next;
};

struct CheckProbe : ComponentOf<CheckProbe> {
  int count = 0;
  Ref<SceneObject> target;
  Ref<CheckLook> look;
};

// These objects are built during static initialization, so the types are known before a test reads
// a file. The strings are the names and keys used in the files.
const RegisterAsset<CheckLook> kLook{"CheckLook", [](auto& t) {
  t.Field("Value", &CheckLook::Value);
  t.Field("next", &CheckLook::next);
}};
const RegisterComponent<CheckProbe> kProbe{"CheckProbe", [](auto& t) {
  t.Field("count", &CheckProbe::count);
  t.Field("target", &CheckProbe::target);
  t.Field("look", &CheckProbe::look);
}};

// The line break that ends the text adds no empty last entry, so back() is the summary line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

struct CheckRun {
  int errors = 0;
  std::vector<std::string> lines;
};

CheckRun Check(const std::vector<std::string>& paths) {
  std::ostringstream out;
  CheckRun run;
  run.errors = CheckSceneFiles(paths, out);
  run.lines = Lines(out.str());
  return run;
}

TEST(SceneFileCheck, ListsEveryErrorOfAFileNotOnlyTheFirst) {
  const std::string file = kAssets + "/scenes/Several.json";
  const CheckRun run = Check({file});
  const std::string broken = kAssets + "/variables/Broken.json";
  const std::vector<std::string> expected = {
      // Every error names the line and column where the value it is about starts.
      file + ":3:34: Player: layer: a layer index is 0 to 31",
      file + ":3:49: Player: positon: unknown key",
      file + ":4:33: Player: components[0]: unknown component type \"Nope\"",
      file + ":6:66: Enemy/Head: active: expected a bool, found a string",
      file + ":5:87: Player: CheckProbe.count: expected an integer, found a number",
      file + ":5:100: Player: CheckProbe.look: cannot load asset \"variables/Broken\": " + broken +
          ":1:62: CheckLook has no field \"Limit\"",
      file + ":5:69: Player: CheckProbe.target: no object has the id \"ghost\"",
      "checked 1 file: 7 errors",
  };
  EXPECT_EQ(run.lines, expected);
  EXPECT_EQ(run.errors, 7);
}

TEST(SceneFileCheck, AnAssetFileIsCheckedOnItsOwn) {
  const std::string broken = kAssets + "/variables/Broken.json";
  const CheckRun run = Check({broken});
  // The unknown field at column 62 is reported before the wrong value at column 45, and the
  // missing asset last.
  const std::vector<std::string> expected = {
      broken + ":1:62: CheckLook has no field \"Limit\"",
      broken + ":1:45: CheckLook.Value: expected a number, found a string",
      broken + ":1:73: CheckLook.next: cannot load asset \"variables/Missing\": no file " + kAssets +
          "/variables/Missing.json",
      "checked 1 file: 3 errors",
  };
  EXPECT_EQ(run.lines, expected);
}

TEST(SceneFileCheck, SoundFilesPassAndAFolderIsCheckedWhole) {
  EXPECT_EQ(Check({kAssets + "/scenes/Sound.json", kAssets + "/variables/Look.json"}).lines,
            (std::vector<std::string>{"checked 2 files: no errors"}));
  const CheckRun all = Check({kAssets});
  // Several.json gives 7 and Broken.json 3; the other two files add none. Broken's first error is
  // counted in both sums.
  EXPECT_EQ(all.errors, 7 + 3);
  EXPECT_EQ(all.lines.back(), "checked 4 files: 10 errors");
  // A path that does not exist counts as an error itself, so a mistyped path cannot pass as a
  // clean run.
  const CheckRun missing = Check({kAssets + "/nowhere"});
  EXPECT_EQ(missing.lines.front(), kAssets + "/nowhere: no such file or folder");
  EXPECT_EQ(missing.errors, 1);
}

TEST(SceneFileCheck, ExtraChecksSeeEachSceneAndReportThroughTheSameLines) {
  std::vector<std::string> seen;
  // The check holds a reference to the local list and stays in place until RemoveSceneCheck, which
  // must therefore run before the test returns.
  const int id = AddSceneCheck([&seen](const SceneDescription& scene, SceneErrorSink& errors) {
    for (const SceneObjectDesc& o : scene.objects) {
      for (const SceneComponentDesc& c : o.components) {
        // A component description may have no instance, and other types give null from the cast,
        // so both are passed over.
        auto* probe = c.instance ? dynamic_cast<CheckProbe*>(c.instance.get()) : nullptr;
        if (probe && probe->count < 3) errors.Report(o.path, "CheckProbe.count", "must be at least 3");
      }
    }
    seen.push_back(scene.file);
  });
  const std::string file = kAssets + "/scenes/Sound.json";
  const CheckRun run = Check({file});
  RemoveSceneCheck(id);
  EXPECT_EQ(seen, (std::vector<std::string>{file}));
  // The check names an object and a field; the line and column are found from them.
  EXPECT_EQ(run.lines, (std::vector<std::string>{file + ":3:102: Player: CheckProbe.count: must be at least 3",
                                                 "checked 1 file: 1 error"}));
  EXPECT_EQ(Check({file}).errors, 0) << "removed";
}

}  // namespace
}  // namespace engine
