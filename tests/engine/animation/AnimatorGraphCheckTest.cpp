/*
 * Feeds damaged animator graphs to three ways of reading them and expects a refusal from each: the
 * file check, the game's asset load and a graph written inline on an Animator. Each case breaks a
 * single entry of one sound graph, so the reported path must lead to that entry. The check and the
 * load must give the same line with file and type, while the inline read gives only path and
 * message. Files go below a temporary assets folder that lives as long as its TempAssets object.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorGraph.h"
#include "engine/asset/AssetDatabase.h"
#include "engine/log/Log.h"
#include "engine/reflect/LoadContext.h"
#include "engine/reflect/LoadError.h"
#include "engine/scene/SceneFileCheck.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A graph whose parts hold together; each case below breaks one of them.
json SoundGraph() {
  // "multiply" is missing from the parameters, but the Punch state names it as its speedParameter,
  // and the condition on it is accepted. The "kick" of a later case is named nowhere else in the
  // graph and is refused.
  return json::parse(R"({
    "parameters": [{"name": "punch", "type": "Trigger"}],
    "defaultState": "Idle",
    "states": [
      {"name": "Idle", "loop": true, "inlineClip": {"length": 1}},
      {"name": "Punch", "inlineClip": {"length": 0.25}, "speedParameter": "multiply"}
    ],
    "transitions": [
      {"anyState": true, "to": "Punch", "conditions": [{"parameter": "punch"}]},
      {"from": "Punch", "to": "Idle", "hasExitTime": true, "conditions": [{"parameter": "multiply", "mode": "Greater"}]}
    ]
  })");
}

class TempAssets {
 public:
  TempAssets() {
    std::string pattern = (fs::temp_directory_path() / "graph-check-XXXXXX").string();
    // The assets folder sits one level below the unique folder, which is why the destructor
    // removes the parent of root_.
    if (mkdtemp(pattern.data()) != nullptr) root_ = fs::path(pattern) / "assets";
    fs::create_directories(root_ / "animation");
  }
  ~TempAssets() {
    // The overload with an error code does not throw on a failed removal, which would end the
    // program from inside a destructor.
    std::error_code ec;
    fs::remove_all(root_.parent_path(), ec);
  }
  // A copy would hold the same root_, and the first of the two to be destroyed would delete the
  // folder under the other.
  TempAssets(const TempAssets&) = delete;
  TempAssets& operator=(const TempAssets&) = delete;

  fs::path Write(const std::string& name, const std::string& type, const json& fields) const {
    const fs::path file = root_ / (name + ".json");
    // Wraps the fields in the type and fields envelope of an asset file. Writing the same name
    // again replaces the file, and the stream is closed before the path is returned.
    std::ofstream(file) << json{{"type", type}, {"fields", fields}}.dump(1);
    return file;
  }
  const fs::path& Root() const { return root_; }

 private:
  fs::path root_;
};

std::vector<std::string> CheckLines(const fs::path& file) {
  std::ostringstream out;
  CheckSceneFiles({file.string()}, out);
  std::vector<std::string> lines;
  std::istringstream in(out.str());
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Throws on any reference, so a graph read with it has to be self-contained; SoundGraph is, since
// its clips are inline.
class NoReferences final : public LoadContext {
 public:
  void ResolveLater(const json&, std::function<HandleTarget*(SceneObject&)>, std::string,
                    std::function<void(HandleTarget*)>) override {
    throw LoadError("no objects here");
  }
  DataAsset* ResolveAsset(const json&, std::type_index) override { throw LoadError("no assets here"); }
};

TEST(AnimatorGraphCheck, AGraphWhosePartsDoNotHoldTogetherIsRefusedByTheCheckAndByTheGame) {
  struct Case {
    const char* name;
    void (*damage)(json& graph);
    const char* field;
    const char* message;
  };
  const Case cases[] = {
      {"transition to a missing state", [](json& g) { g["transitions"][1]["to"] = "Jump"; }, "transitions[1].to",
       "the state \"Jump\" does not exist"},
      {"transition from a missing state", [](json& g) { g["transitions"][1]["from"] = "Kick"; },
       "transitions[1].from", "the state \"Kick\" does not exist"},
      {"condition on a missing parameter",
       [](json& g) { g["transitions"][0]["conditions"][0]["parameter"] = "kick"; },
       "transitions[0].conditions[0].parameter", "the parameter \"kick\" is not declared"},
      {"missing default state", [](json& g) { g["defaultState"] = "Sleep"; }, "defaultState",
       "the default state \"Sleep\" does not exist"},
      {"clip length of -1", [](json& g) { g["states"][1]["inlineClip"]["length"] = -1; },
       "states[1].inlineClip.length", "a clip length is 0 (the time of its last key or event) or more, found -1"},
  };
  TempAssets assets;
  const fs::path sound = assets.Write("animation/Sound", "AnimatorGraphAsset", SoundGraph());
  // The undamaged graph must pass first; otherwise an error in a case below might not come from
  // the damage done there.
  EXPECT_EQ(CheckLines(sound), std::vector<std::string>{"checked 1 file: no errors"});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    json graph = SoundGraph();
    c.damage(graph);
    const fs::path file = assets.Write("animation/Broken", "AnimatorGraphAsset", graph);
    // For the first case this reads as the file's path, then ":
    // AnimatorGraphAsset.transitions[1].to: ", then the message. Check and load are both held to
    // this one string, so they cannot drift apart in wording.
    const std::string line = file.string() + ": AnimatorGraphAsset." + c.field + ": " + c.message;

    // boxing check
    EXPECT_EQ(CheckLines(file), (std::vector<std::string>{line, "checked 1 file: 1 error"}));

    // The game's load: no asset, one error naming the file and the entry.
    AssetDatabase db(assets.Root().string());
    LogCapture log;
    EXPECT_EQ(db.Get<AnimatorGraphAsset>("animation/Broken"), nullptr);
    EXPECT_EQ(db.Count(), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, line)) << (log.Lines().empty() ? "" : log.Lines()[0].text);

    // The same graph written inline on an Animator is refused as the field is read.
    Animator animator;
    // The inline read knows neither file nor asset type, so its error starts at the path within
    // the graph. The comparison is exact, and an added prefix would fail it.
    NoReferences ctx;
    try {
      TypeRegistry::Instance().Find("Animator")->FindField("graph")->read(&animator, graph, ctx);
      ADD_FAILURE() << "the inline graph was read";
    } catch (const LoadError& e) {
      EXPECT_EQ(std::string(e.what()), std::string(c.field) + ": " + c.message);
    }
  }
}

TEST(AnimatorGraphCheck, AClipAssetOfNegativeLengthIsRefused) {
  TempAssets assets;
  const fs::path file = assets.Write("animation/Jab", "AnimationClip", json{{"length", -1}});
  EXPECT_EQ(CheckLines(file),
            (std::vector<std::string>{file.string() + ": AnimationClip.length: a clip length is 0 (the time of its last "
                                                      "key or event) or more, found -1",
                                      "checked 1 file: 1 error"}));
  // Zero is the boundary that must still load: it stands for the time of the last key or event.
  // The file refused above is overwritten.
  assets.Write("animation/Jab", "AnimationClip", json{{"length", 0}});
  AssetDatabase db(assets.Root().string());
  EXPECT_NE(db.Get<AnimationClip>("animation/Jab"), nullptr);
}

}  // namespace
}  // namespace engine
