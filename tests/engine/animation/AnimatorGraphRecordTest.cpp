/*
 * Reads graphs and clips from JSON through the type registry and plays the result. Values go in
 * field by field under their JSON names, and clip names are looked up in the AssetsOnly context,
 * so a clip has to be entered there before a graph that names it is read. The graph reaches an
 * Animator through its own graph field or through a controller asset, and frames are run to see it
 * change states. The last test reads a graph directly through its codec to check the error.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/reflect/LoadContext.h"
#include "engine/reflect/LoadError.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace {

// Assets by name; the tests here hold no references to scene objects.
class AssetsOnly final : public LoadContext {
 public:
  // Plain pointers without ownership: the unique_ptr in the test must live as long as anything
  // that was resolved through this map.
  std::map<std::string, DataAsset*> assets;
  void ResolveLater(const nlohmann::json&, std::function<HandleTarget*(SceneObject&)>, std::string,
                    std::function<void(HandleTarget*)>) override {
    throw LoadError("no objects here");
  }
  DataAsset* ResolveAsset(const nlohmann::json& ref, std::type_index) override {
    auto it = assets.find(ref.get<std::string>());
    if (it == assets.end()) throw LoadError("no asset " + ref.dump());
    return it->second;
  }
};

// A glove graph as a scene or asset file writes it.
const char* kGloveGraph = R"({
  "parameters": [
    {"name": "leftpunch", "type": "Trigger"},
    {"name": "multiply", "type": "Float", "defaultFloat": 1}
  ],
  "defaultState": "Idle",
  "states": [
    {"name": "Idle", "loop": true, "inlineClip": {"length": 1, "tracks": [
      {"path": "Fist", "property": "LocalPosition", "keys": [{"time": 0, "value": [0, 0, 0]}]}]}},
    {"name": "LeftPunch", "clip": "clips/Jab", "speedParameter": "multiply"}
  ],
  "transitions": [
    {"anyState": true, "to": "LeftPunch", "canTransitionToSelf": true, "duration": 0.05,
     "conditions": [{"parameter": "leftpunch", "mode": "If"}]},
    {"from": "LeftPunch", "to": "Idle", "hasExitTime": true, "exitTime": 1, "duration": 0.1}
  ]
})";

const char* kJab = R"({"length": 0.25, "tracks": [
  {"path": "Fist", "property": "LocalPosition",
   "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.25, "value": [0, 0, 0.5]}]},
  {"path": "Fist", "property": "LocalEulerAngles",
   "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.25, "value": [0, 0, 90]}]}],
  "events": [{"time": 0.2, "method": "SetTrigger", "arg": "landed"}]})";

TEST(AnimatorGraphRecord, AGraphAndAClipReadFromFileValuesPlay) {
  const TypeInfo* clipType = TypeRegistry::Instance().Find("AnimationClip");
  const TypeInfo* animatorType = TypeRegistry::Instance().Find("Animator");
  ASSERT_NE(clipType, nullptr);
  ASSERT_NE(animatorType, nullptr);
  ASSERT_EQ(clipType->kind, TypeKind::Asset);

  AssetsOnly ctx;
  std::unique_ptr<DataAsset> jab = clipType->makeAsset();
  const nlohmann::json jabJson = nlohmann::json::parse(kJab);
  for (auto it = jabJson.begin(); it != jabJson.end(); ++it)
    clipType->FindField(it.key())->read(jab.get(), it.value(), ctx);
  ctx.assets["clips/Jab"] = jab.get();

  Engine engine;
  SceneObject& glove = engine.CreateObject("Glove.L");
  // The tracks of both clips use the path "Fist", which names this child of the object that
  // carries the Animator.
  engine.CreateObject("Fist", &glove.Node());
  Animator& animator = glove.AddComponent<Animator>();
  nlohmann::json graph = nlohmann::json::parse(kGloveGraph);
  // The jab's event calls SetTrigger with "landed", so the graph needs a trigger of that name,
  // which kGloveGraph does not declare.
  graph["parameters"].push_back({{"name", "landed"}, {"type", "Trigger"}});
  animatorType->FindField("graph")->read(&animator, graph, ctx);

  engine.RunFrame();
  EXPECT_EQ(animator.CurrentStateName(), "Idle");
  animator.SetTrigger("leftpunch");
  animator.SetFloat("multiply", 2.0f);
  // At 60 fps and double speed a frame covers 2 / 60 clip seconds, so 4 frames give at most 0.133,
  // short of the event at 0.2. In real time they last 0.067 s, longer than the 0.05 s blend, so
  // LeftPunch is already the current state.
  engine.RunFrames(4);
  EXPECT_EQ(animator.CurrentStateName(), "LeftPunch");
  EXPECT_FALSE(animator.GetTrigger("landed"));
  engine.RunFrames(3);  // 0.2 clip seconds at double speed: the event sets "landed"
  EXPECT_TRUE(animator.GetTrigger("landed"));
  // The 0.25 s clip ends after 0.125 s at double speed, about 8 frames, and the blend back takes
  // 0.1 s, 6 more. The 17 frames since the trigger leave room for both.
  engine.RunFrames(10);
  EXPECT_TRUE(animator.IsInState("Idle"));
}

TEST(AnimatorGraphRecord, AControllerAssetCarriesTheGraphFields) {
  const TypeInfo* type = TypeRegistry::Instance().Find("AnimatorGraphAsset");
  ASSERT_NE(type, nullptr);
  for (const char* f : {"parameters", "states", "transitions", "defaultState"}) {
    EXPECT_NE(type->FindField(f), nullptr) << f;
  }

  AssetsOnly ctx;
  // An empty clip is enough, because the test compares which asset the state points to and not
  // what it plays.
  std::unique_ptr<DataAsset> jab = TypeRegistry::Instance().Find("AnimationClip")->makeAsset();
  ctx.assets["clips/Jab"] = jab.get();
  std::unique_ptr<DataAsset> asset = type->makeAsset();
  const nlohmann::json graph = nlohmann::json::parse(kGloveGraph);
  for (auto it = graph.begin(); it != graph.end(); ++it) type->FindField(it.key())->read(asset.get(), it.value(), ctx);
  auto* controller = dynamic_cast<AnimatorGraphAsset*>(asset.get());
  ASSERT_NE(controller, nullptr);
  ASSERT_EQ(controller->states.size(), 2u);
  EXPECT_EQ(controller->states[1].clip.Get(), jab.get());
  EXPECT_EQ(controller->transitions[0].conditions[0].parameter, "leftpunch");

  Engine engine;
  SceneObject& glove = engine.CreateObject("Glove.R");
  engine.CreateObject("Fist", &glove.Node());
  Animator& a = glove.AddComponent<Animator>();
  a.SetController(controller);
  EXPECT_FLOAT_EQ(a.GetFloat("multiply"), 1.0f);
  a.SetTrigger("leftpunch");
  // One frame of 0.017 s lies inside the 0.05 s blend, so LeftPunch is still the next state and
  // not yet the current one.
  engine.RunFrame();
  EXPECT_EQ(a.NextStateName(), "LeftPunch");
}

TEST(AnimatorGraphRecord, AWrongValueNamesTheField) {
  AssetsOnly ctx;
  AnimatorGraph g;
  const nlohmann::json bad = nlohmann::json::parse(R"({"states": [{"name": "Idle", "speed": "fast"}]})");
  try {
    // The codec is called without an asset or an Animator around it, so the field name in the
    // message has to come from the graph's own reading.
    FieldCodec<AnimatorGraph>::Read(g, bad, ctx);
    FAIL() << "no error";
  } catch (const LoadError& e) {
    EXPECT_NE(std::string(e.what()).find("speed"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace engine
