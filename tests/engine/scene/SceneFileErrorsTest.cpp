/*
 * Checks that a bad scene file is refused with an exact message and leaves the running scene as it
 * was. The fixture loads a good scene, \"Calm\", from the same source before each test. Each entry
 * of the table is then prepared directly, to read the message, and loaded through the scene
 * manager, to see that objects and active scene stay the same. Further tests cover positions in
 * the file, loads that finish later, and files with several errors.
 */
#include <gtest/gtest.h>

#include <regex>

#include "engine/asset/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/SceneFileSource.h"

namespace engine {
namespace {

constexpr const char* kAssets = BOXING_TEST_FIXTURES "/assets";

enum class ErrMode { Walk, Run };

struct ErrLimits {
  float lo = 0;
  float hi = 1;
};

struct ErrTarget : ComponentOf<ErrTarget> {};

struct ErrLook : DataAsset {
  float Value = 0;
};

// Has one field for each kind of value the bad files get wrong: number, enum, list of records,
// object, component, asset and event list.
struct ErrProbe : ComponentOf<ErrProbe> {
  int hitDamage = 0;
  ErrMode mode = ErrMode::Walk;
  std::vector<ErrLimits> limits;
  Ref<SceneObject> target;
  Ref<ErrTarget> part;
  Ref<ErrLook> look;
  EventList<> onTap;
  // The body is empty because the method just has to be bindable; its int parameter is what the
  // wrong event argument is tested against.
  void Hit(int) {}
};

// Registered during static initialization, before a test loads a scene. The texts in the table
// depend on these names, as in \"its values are Walk, Run\", and one name given to two types stops
// the program.
const RegisterEnum<ErrMode> kMode{"ErrMode", {{"Walk", ErrMode::Walk}, {"Run", ErrMode::Run}}};
const RegisterRecord<ErrLimits> kLimits{"ErrLimits", [](auto& t) {
  t.Field("lo", &ErrLimits::lo);
  t.Field("hi", &ErrLimits::hi);
}};
const RegisterComponent<ErrTarget> kTarget{"ErrTarget", [](auto&) {}};
const RegisterAsset<ErrLook> kLook{"ErrLook", [](auto& t) { t.Field("Value", &ErrLook::Value); }};
const RegisterComponent<ErrProbe> kProbe{"ErrProbe", [](auto& t) {
  t.Field("hitDamage", &ErrProbe::hitDamage);
  t.Field("mode", &ErrProbe::mode);
  t.Field("limits", &ErrProbe::limits);
  t.Field("target", &ErrProbe::target);
  t.Field("part", &ErrProbe::part);
  t.Field("look", &ErrProbe::look);
  t.Field("onTap", &ErrProbe::onTap);
  t.Method("Hit", &ErrProbe::Hit);
}};

// One bad scene and its whole message, so a change in wording has to be made here too.
struct BadFile {
  const char* scene;
  const char* expected;  // the message after "<file>: "
};

// An entry's scene name also becomes its test name, so each scene may stand here just once.
// Messages with a suggestion have near misses, such as \"Rnu\" for \"Run\", while \"Fly\" is close
// to nothing and gets the list of values alone.
const BadFile kBadFiles[] = {
    {"bad/UnknownType", "Player/Camera: components[0]: unknown component type \"Kamera\" (did you mean \"Camera\"?)"},
    {"bad/UnknownField", "Player: ErrProbe.hitDamag: unknown field (did you mean \"hitDamage\"?)"},
    {"bad/WrongKind", "Player: ErrProbe.hitDamage: expected an integer, found a string"},
    {"bad/WrongKindNested", "Player: ErrProbe.limits[0].hi: expected a number, found a bool"},
    {"bad/OutOfRange", "Player: ErrProbe.hitDamage: 3000000000 is out of range (-2147483648 to 2147483647)"},
    {"bad/BadEnum", "Player: ErrProbe.mode: \"Fly\" is not a value of ErrMode; its values are Walk, Run"},
    {"bad/NearEnum",
     "Player: ErrProbe.mode: \"Rnu\" is not a value of ErrMode (did you mean \"Run\"?); its values are Walk, Run"},
    {"bad/DanglingRef", "Player: ErrProbe.target: no object has the id \"enemy9\""},
    {"bad/AmbiguousRef",
     "Player: ErrProbe.part: \"twins\" (Twins) has 2 ErrTarget components; name one: {\"id\": \"twins\", "
     "\"component\": <its id>}"},
    {"bad/MistypedRef", "Player: ErrProbe.part: component \"p\" of Player is a ErrProbe, not a ErrTarget"},
    {"bad/DuplicateId", "Arena/Enemy2: id: the id \"enemy\" is used twice (also by Enemy)"},
    {"bad/MalformedJson",
     "invalid JSON at line 3, column 25: syntax error while parsing object key - unexpected '}'; expected string "
     "literal"},
    {"bad/DuplicateKey", "\"hitDamage\" is given twice in objects[0].components[0].fields"},
    {"bad/EventArgument", "Hud: ErrProbe.onTap[0]: expected an integer, found a string"},
    {"bad/EventMethod", "Hud: ErrProbe.onTap[0]: ErrProbe has no bindable method \"Jump\""},
    {"bad/NearMethod", "Hud: ErrProbe.onTap[0]: ErrProbe has no bindable method \"Hti\" (did you mean \"Hit\"?)"},
    {"bad/MissingAsset",
     "Player: ErrProbe.look: cannot load asset \"variables/Nope\": no file " BOXING_TEST_FIXTURES
     "/assets/variables/Nope.json"},
    {"bad/UnsafeAsset",
     "Player: ErrProbe.look: cannot load asset \"../../secrets\": \"../../secrets\" is not an asset name (a path "
     "under the assets folder)"},
    {"bad/UnknownTemplate", "Player: template: no template is named \"Hero\""},
    {"bad/BadOverride",
     "Enemy1: overrides.children.Body/Nose: the template has no object \"Body/Nose\" (a path of names or an id)"},
    {"bad/TemplateLoop", "Outer/Inner: template: template \"Doll\" places itself"},
    {"bad/AmbiguousOverride",
     "P: overrides.components.ErrTarget: the template's object has 2 ErrTarget components; name one by its id"},
    {"bad/GivenTwice", "Crate: position: given both on the object and in its overrides"},
    {"bad/StrayOverrides", "Plain: overrides: overrides need a \"template\""},
    {"bad/BadUnusedTemplate", "@Ghost: ErrProbe.hitDamage: expected an integer, found a bool"},
    {"bad/UnknownLayer", "Player: layer: no layer is named \"Glove\""},
    {"bad/Missing", "no such file"},
};

class SceneFileErrors : public ::testing::TestWithParam<BadFile> {
 protected:
  void SetUp() override {
    // The console setting is shared by the whole program, so TearDown turns it back on for the
    // tests that follow.
    Log::SetConsoleEnabled(false);
    engine.Scenes().AddSource(source);
    // A fatal failure in SetUp keeps the test body from running, so the tests can count on Calm
    // being there.
    ASSERT_TRUE(engine.Scenes().LoadNow(engine, "Calm", SceneLoadMode::Replace));
    engine.RunFrame();
  }
  void TearDown() override { Log::SetConsoleEnabled(true); }

  // Keeps order and repeated names, so comparing two lists also shows an object that was moved,
  // doubled or replaced by one of another name.
  std::vector<std::string> ObjectNames() const {
    std::vector<std::string> names;
    for (const auto& o : engine.Objects()) names.push_back(o->Name());
    return names;
  }

  // Members are built from top to bottom and destroyed in reverse: the source needs the assets,
  // and the engine goes before the source it was given.
  AssetDatabase assets{kAssets};
  SceneFileSource source{kAssets, assets};
  Engine engine;
};

TEST_P(SceneFileErrors, IsRefusedWithOneMessageAndTheRunningSceneGoesOn) {
  const BadFile& bad = GetParam();
  const std::vector<std::string> before = ObjectNames();
  LogCapture log;
  std::string error;
  std::string prepareError;
  EXPECT_EQ(source.Prepare(bad.scene, prepareError), nullptr);
  // The line and column after the path are checked on their own (below).
  const std::string withoutPosition = std::regex_replace(prepareError, std::regex("^([^:]*):[0-9]+:[0-9]+: "), "$1: ");
  EXPECT_EQ(withoutPosition, source.PathOf(bad.scene) + ": " + bad.expected);
  // Replace is the mode that would drop Calm, so a refusal that came after the old scene was
  // cleared would show in the names below.
  EXPECT_FALSE(engine.Scenes().LoadNow(engine, bad.scene, SceneLoadMode::Replace, &error));
  EXPECT_EQ(ObjectNames(), before);
  EXPECT_EQ(engine.Scenes().ActiveSceneName(), "Calm");
  EXPECT_TRUE(engine.FindObject("Calm")->GetComponent<ErrTarget>()->IsActiveAndEnabled());
  // A further frame shows that no part of the refused load was left waiting to be carried out.
  engine.RunFrame();
  EXPECT_EQ(ObjectNames(), before);
}

TEST_F(SceneFileErrors, NamesTheLineAndColumnOfTheOffendingValue) {
  const struct {
    const char* scene;
    const char* position;  // after the path
  } kCases[] = {
      // "hitDamage": "lots" on line 2, its value at column 50.
      {"bad/WrongKindAtLine", ":2:50: Player: ErrProbe.hitDamage: expected an integer"},
      // Inside a list: the item's own member, line 3.
      {"bad/NestedAtLine", ":3:22: Player: ErrProbe.limits[1].hi: expected a number"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.scene);
    std::string error;
    EXPECT_EQ(source.Prepare(c.scene, error), nullptr);
    // rfind with position 0 can match at the start alone, so this tests that the error begins with
    // path, position and text; what follows is left open.
    EXPECT_EQ(error.rfind(source.PathOf(c.scene) + c.position, 0), 0u) << error;
  }
}

INSTANTIATE_TEST_SUITE_P(BadFiles, SceneFileErrors, ::testing::ValuesIn(kBadFiles),
                         [](const ::testing::TestParamInfo<BadFile>& info) {
                           // Drops the four characters of \"bad/\", giving \"UnknownType\" for
                           // \"bad/UnknownType\", since a test name may not contain a slash.
                           return std::string(info.param.scene).substr(4);
                         });

// Gives these tests a suite name of their own with the same running scene. They are TEST_F and
// have no parameter, so they must not call GetParam.
class SceneFileRefusal : public SceneFileErrors {};

TEST_F(SceneFileRefusal, ABadSceneLoadedAtTheEndOfAFrameOrInTheBackgroundIsRefusedToo) {
  const std::vector<std::string> before = ObjectNames();
  LogCapture log;
  // A file that exists is queued; it fails when prepared at the end of the frame.
  ASSERT_TRUE(engine.Scenes().LoadScene("bad/DanglingRef"));
  engine.RunFrame();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Scene 'bad/DanglingRef' failed to load: "));
  EXPECT_TRUE(log.Contains("no object has the id \"enemy9\""));
  // A background load reports through the returned operation instead, and one frame is enough here
  // for it to have failed.
  auto op = engine.Scenes().LoadSceneAsync("bad/AmbiguousRef");
  ASSERT_TRUE(op);
  engine.RunFrame();
  EXPECT_TRUE(op->Failed());
  EXPECT_NE(op->Error().find("has 2 ErrTarget components"), std::string::npos) << op->Error();
  EXPECT_EQ(ObjectNames(), before);
  EXPECT_EQ(engine.Scenes().ActiveSceneName(), "Calm");
}

TEST_F(SceneFileRefusal, TheMessageGivesTheFirstErrorAndCountsTheOthers) {
  std::string error;
  EXPECT_EQ(source.Prepare("bad/Several", error), nullptr);
  // Six errors in all: the first is written out with its position and the other five are counted.
  EXPECT_EQ(error, source.PathOf("bad/Several") + ":3:34: Player: layer: a layer index is 0 to 31 (and 5 more errors)");
}

}  // namespace
}  // namespace engine
