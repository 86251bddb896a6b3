/*
 * Loads the scene "Values" once per test and checks that each kind of field a file can set arrives
 * in the C++ object with the right value. ValuesProbe has a field for each kind, from plain
 * numbers to curves, nested records and references, and the registrations tie those members to the
 * names used in the file. Expected values mostly differ from the members' defaults, so a field
 * that was silently skipped would show. The layer table is shared beyond the fixture and is
 * therefore reset before and after each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/asset/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/object/LayerTable.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/SceneFileSource.h"

namespace engine {
namespace {

constexpr const char* kAssets = BOXING_TEST_FIXTURES "/assets";

struct ProbeRangeAsset : DataAsset {
  Vec2 Value;
};
struct ProbeSettingsAsset : DataAsset {
  std::string label;
  Ref<ProbeRangeAsset> range;
};

// The file gives the name of a value, so Jump is found through its registered spelling and not its
// number.
enum class ProbeMode { Idle, Run, Jump };

// Holds an asset reference of its own, which takes the test through a reference nested in a
// record.
struct ProbeLimits {
  float lo = 0.0f;
  float hi = 1.0f;
  Ref<ProbeRangeAsset> variable;
};

// A weight of -1 marks an entry whose file text leaves the weight out.
struct ProbeEntry {
  std::string label;
  int weight = -1;
  Ref<SceneObject> object;
};

// The back reference lets objects point up the tree and across to another root.
struct ValuesTarget : ComponentOf<ValuesTarget> {
  int marker = 0;
  Ref<SceneObject> back;
};

// A new kind of value needs a member here, a Field line in the registration and an entry in the
// scene file; without the registration the file's key would be refused as unknown.
struct ValuesProbe : ComponentOf<ValuesProbe> {
  int count = 7;
  int64_t big = 0;
  uint8_t small = 0;
  float speed = 0;
  double precise = 0;
  bool flag = false;
  std::string title;
  Vec2 pair;
  Vec2Int grid;
  Vec3 offset;
  Quat turn;
  Color tint;
  Color hexTint;
  Curve curve;
  Gradient gradient;
  ProbeMode mode = ProbeMode::Idle;
  std::vector<int> numbers;
  std::vector<std::string> words;
  std::vector<ProbeEntry> entries;
  ProbeLimits limits;
  Ref<SceneObject> other;
  Ref<ValuesTarget> target;
  NodeRef node;
  Ref<ProbeSettingsAsset> settings;
  int untouched = 42;  // not in the file: keeps its default
};

const RegisterAsset<ProbeRangeAsset> kRange{"ProbeRangeAsset", [](auto& t) { t.Field("Value", &ProbeRangeAsset::Value); }};
const RegisterAsset<ProbeSettingsAsset> kSettings{"ProbeSettingsAsset", [](auto& t) {
  t.Field("label", &ProbeSettingsAsset::label);
  t.Field("range", &ProbeSettingsAsset::range);
}};
const RegisterEnum<ProbeMode> kMode{"ProbeMode", {{"Idle", ProbeMode::Idle}, {"Run", ProbeMode::Run}, {"Jump", ProbeMode::Jump}}};
const RegisterRecord<ProbeLimits> kLimits{"ProbeLimits", [](auto& t) {
  t.Field("lo", &ProbeLimits::lo);
  t.Field("hi", &ProbeLimits::hi);
  t.Field("variable", &ProbeLimits::variable);
}};
const RegisterRecord<ProbeEntry> kEntry{"ProbeEntry", [](auto& t) {
  t.Field("label", &ProbeEntry::label);
  t.Field("weight", &ProbeEntry::weight);
  t.Field("object", &ProbeEntry::object);
}};
const RegisterComponent<ValuesTarget> kTarget{"ValuesTarget", [](auto& t) {
  t.Field("marker", &ValuesTarget::marker);
  t.Field("back", &ValuesTarget::back);
}};
const RegisterComponent<ValuesProbe> kProbe{"ValuesProbe", [](auto& t) {
  t.Field("count", &ValuesProbe::count);
  t.Field("big", &ValuesProbe::big);
  t.Field("small", &ValuesProbe::small);
  t.Field("speed", &ValuesProbe::speed);
  t.Field("precise", &ValuesProbe::precise);
  t.Field("flag", &ValuesProbe::flag);
  t.Field("title", &ValuesProbe::title);
  t.Field("pair", &ValuesProbe::pair);
  t.Field("grid", &ValuesProbe::grid);
  t.Field("offset", &ValuesProbe::offset);
  t.Field("turn", &ValuesProbe::turn);
  t.Field("tint", &ValuesProbe::tint);
  t.Field("hexTint", &ValuesProbe::hexTint);
  t.Field("curve", &ValuesProbe::curve);
  t.Field("gradient", &ValuesProbe::gradient);
  t.Field("mode", &ValuesProbe::mode);
  t.Field("numbers", &ValuesProbe::numbers);
  t.Field("words", &ValuesProbe::words);
  t.Field("entries", &ValuesProbe::entries);
  t.Field("limits", &ValuesProbe::limits);
  t.Field("other", &ValuesProbe::other);
  t.Field("target", &ValuesProbe::target);
  t.Field("node", &ValuesProbe::node);
  t.Field("settings", &ValuesProbe::settings);
  // Registered like the others, so keeping 42 shows that an absent key leaves the default alone,
  // not that the field is unreachable.
  t.Field("untouched", &ValuesProbe::untouched);
}};

// The tolerance is for values that pass through rotation arithmetic and may be off in the last
// digits.
void ExpectVec3(Vec3 v, float x, float y, float z) {
  EXPECT_NEAR(v.x, x, 1e-5f);
  EXPECT_NEAR(v.y, y, 1e-5f);
  EXPECT_NEAR(v.z, z, 1e-5f);
}

class SceneFileValues : public ::testing::Test {
 protected:
  void SetUp() override {
    // Layer names set by a scene stay in the table, so names left by another test must be cleared
    // before loading.
    LayerTable::Reset();
    engine.Scenes().AddSource(source);
    std::string error;
    ASSERT_TRUE(engine.Scenes().LoadNow(engine, "Values", SceneLoadMode::Replace, &error)) << error;
    probeObject = engine.FindObject("Probe");
    ASSERT_NE(probeObject, nullptr);
    probe = probeObject->GetComponent<ValuesProbe>();
    ASSERT_NE(probe, nullptr);
  }
  // Clears the names this scene brought in, such as "Probes" for layer 9, so that later tests do
  // not see them.
  void TearDown() override { LayerTable::Reset(); }

  // source is built from assets, and engine goes away first because it is declared last, so this
  // order has to stay.
  AssetDatabase assets{kAssets};
  SceneFileSource source{kAssets, assets};
  Engine engine;
  SceneObject* probeObject = nullptr;
  ValuesProbe* probe = nullptr;
};

TEST_F(SceneFileValues, NumbersBoolsAndStringsReadBack) {
  EXPECT_EQ(probe->count, -12);
  // Too large for 32 bits, so a reader that went through int would fail here.
  EXPECT_EQ(probe->big, 5000000000LL);
  // Fits an unsigned byte but not a signed one, which ends at 127.
  EXPECT_EQ(probe->small, 200);
  EXPECT_FLOAT_EQ(probe->speed, 2.5f);
  // A detour through float would give about 0.1000000015 and fail this comparison.
  EXPECT_DOUBLE_EQ(probe->precise, 0.1);
  EXPECT_TRUE(probe->flag);
  EXPECT_EQ(probe->title, "Champion");
  EXPECT_EQ(probe->untouched, 42);
}

TEST_F(SceneFileValues, VectorsRotationsAndColoursReadBack) {
  EXPECT_FLOAT_EQ(probe->pair.x, 0.5f);
  EXPECT_FLOAT_EQ(probe->pair.y, -1.0f);
  EXPECT_EQ(probe->grid.x, 3);
  EXPECT_EQ(probe->grid.y, 4);
  ExpectVec3(probe->offset, 1, 0, -1);
  // Compares the turned direction and not the four components, since a quaternion and its negative
  // are the same rotation. The result is about (0.707, 0, 0.707), halfway between the x and z
  // axes.
  ExpectVec3(probe->turn * Vec3::Forward(), std::sqrt(0.5f), 0, std::sqrt(0.5f));
  EXPECT_EQ(probe->tint, Color(1, 0.5f, 0.25f, 0.75f));
  EXPECT_FLOAT_EQ(probe->hexTint.r, 1.0f);
  // A hex channel holds a whole byte, so the middle value is 128 / 255, about 0.502, and not
  // exactly 0.5.
  EXPECT_FLOAT_EQ(probe->hexTint.g, 128.0f / 255.0f);
  EXPECT_FLOAT_EQ(probe->hexTint.b, 0.0f);
  EXPECT_FLOAT_EQ(probe->hexTint.a, 1.0f);
}

TEST_F(SceneFileValues, CurvesAndGradientsReadBack) {
  const auto& keys = probe->curve.Keys();
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_EQ(keys[0], (CurveKey{0, 0, 0, 1}));
  EXPECT_EQ(keys[1].value, 2.0f);
  // JSON numbers have no infinity, so the file has to write this tangent in another form that the
  // reader understands.
  EXPECT_EQ(keys[1].inTangent, std::numeric_limits<float>::infinity());
  EXPECT_EQ(keys[2], (CurveKey{2, 3, 0, 0}));
  // The infinite tangent makes a step: the value holds until the next key.
  EXPECT_FLOAT_EQ(probe->curve.Evaluate(1.5f), 2.0f);

  ASSERT_EQ(probe->gradient.ColorKeys().size(), 2u);
  EXPECT_EQ(probe->gradient.ColorKeys()[1].color, Color(0, 0, 1));
  // Halfway along, blue has risen to 0.5 on its way to the 1 of the last colour key, and red
  // stands at 0.5 too.
  const Color mid = probe->gradient.Evaluate(0.5f);
  EXPECT_FLOAT_EQ(mid.r, 0.5f);
  EXPECT_FLOAT_EQ(mid.b, 0.5f);
  EXPECT_FLOAT_EQ(mid.a, 0.75f);
}

TEST_F(SceneFileValues, EnumsListsAndNestedRecordsReadBack) {
  EXPECT_EQ(probe->mode, ProbeMode::Jump);
  EXPECT_EQ(probe->numbers, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(probe->words, (std::vector<std::string>{"left", "right"}));
  // Stops the test before the indexed reads if an entry was lost.
  ASSERT_EQ(probe->entries.size(), 2u);
  EXPECT_EQ(probe->entries[0].label, "first");
  EXPECT_EQ(probe->entries[0].weight, 3);
  EXPECT_EQ(probe->entries[1].weight, -1) << "a record field the file leaves out keeps its default";
  EXPECT_FLOAT_EQ(probe->limits.lo, -2.0f);
  EXPECT_FLOAT_EQ(probe->limits.hi, 4.0f);
}

TEST_F(SceneFileValues, ReferencesReachAcrossTheTree) {
  // The search starts at Probe and reaches past its direct children, since Hand sits under Arm.
  SceneObject* hand = probeObject->Node().Find("Hand") ? &probeObject->Node().Find("Hand")->Object() : nullptr;
  ASSERT_NE(hand, nullptr);
  SceneObject* body = nullptr;
  for (const auto& o : engine.Objects()) {
    if (o->Name() == "Body") body = o.get();
  }
  ASSERT_NE(body, nullptr);
  // Probe points to Hand and Hand points back to Probe, so no creation order could have each
  // target ready in time; references can be filled in only once the objects exist.
  EXPECT_EQ(probe->other.Get(), hand) << "an inactive grandchild";
  EXPECT_EQ(probe->node.Get(), &hand->Node());
  EXPECT_EQ(probe->target.Get(), body->GetComponent<ValuesTarget>()) << "the component of the field's type";
  EXPECT_EQ(probe->entries[0].object.Get(), hand) << "inside a record inside a list";
  // The second entry names no object, and its reference stays empty without being an error.
  EXPECT_FALSE(probe->entries[1].object);
  EXPECT_EQ(hand->GetComponent<ValuesTarget>()->back.Get(), probeObject) << "up the tree";
  EXPECT_EQ(body->GetComponent<ValuesTarget>()->back.Get(), hand) << "into another root's tree";
}

TEST_F(SceneFileValues, AssetReferencesAreSharedAndNameOtherAssets) {
  ASSERT_TRUE(probe->settings);
  EXPECT_EQ(probe->settings->label, "shared");
  ASSERT_TRUE(probe->limits.variable);
  // Two routes, one through the settings asset and one through the nested record, end at the same
  // pointer.
  EXPECT_EQ(probe->settings->range.Get(), probe->limits.variable.Get()) << "one asset, loaded once";
  EXPECT_FLOAT_EQ(probe->limits.variable->Value.y, 8.0f);
  EXPECT_EQ(probe->limits.variable->AssetName(), "variables/ProbeRange");
  // The settings and the range make two; the range is named twice but counted once.
  EXPECT_EQ(assets.Count(), 2);
}

TEST_F(SceneFileValues, NodeValuesAndLayersReadBack) {
  EXPECT_EQ(probeObject->Tag(), "Player");
  EXPECT_EQ(probeObject->Layer(), 9);
  // The number and the name agree: layer 9 is known as "Probes" once the scene is loaded.
  EXPECT_EQ(LayerTable::NameToLayer("Probes"), 9);
  ExpectVec3(probeObject->Node().LocalPosition(), 1, 2, 3);
  ExpectVec3(probeObject->Node().LocalScale(), 2, 2, 2);
  // The rotation is checked through the direction it gives, here straight along x.
  ExpectVec3(probeObject->Node().Forward(), 1, 0, 0);
  SceneNode* hand = probeObject->Node().Find("Hand");
  ASSERT_NE(hand, nullptr);
  EXPECT_FALSE(hand->Object().ActiveSelf());
  EXPECT_EQ(hand->Parent()->Object().Name(), "Arm");
  SceneObject* body = engine.FindObject("Body");
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->Layer(), 3);
  // The component is present but switched off, so the file can set a component's enabled state
  // apart from the object's active state.
  EXPECT_FALSE(body->GetComponent<ValuesTarget>()->Enabled());
}

}  // namespace
}  // namespace engine
