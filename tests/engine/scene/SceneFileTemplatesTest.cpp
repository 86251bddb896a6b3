/*
 * Loads the scene "Templates" and checks how templates become objects: placements with overrides,
 * templates built on others, dormant originals and clones made at run time. The fixture finds one
 * watcher, whose fields point to the placed copies, and one spawner, whose fields point to the
 * template itself. Most tests compare pointers, because the main rule is that a reference inside a
 * template must point into its own copy, while a reference to something outside keeps its target.
 */
#include <gtest/gtest.h>

#include "engine/asset/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/SceneFileSource.h"

namespace engine {
namespace {

constexpr const char* kAssets = BOXING_TEST_FIXTURES "/assets";

// The default of 1 differs from the 3 and 9 expected below, so those values must come from the
// file.
struct TplPart : ComponentOf<TplPart> {
  int hp = 1;
};

// The references cover each direction: head and headNode go down to a child, self goes to the
// owner, and player leaves the template.
struct TplFighter : ComponentOf<TplFighter> {
  float speed = 0;
  Ref<TplPart> head;
  NodeRef headNode;
  Ref<SceneObject> self;
  Ref<SceneObject> player;
  // Not registered as a field, so it can turn true through OnCreate alone.
  bool created = false;
  void OnCreate() override { created = true; }
};

// Names a template in two ways, as an object and as a component on it; both must lead to the same
// dormant copy.
struct TplSpawner : ComponentOf<TplSpawner> {
  Ref<SceneObject> enemyTemplate;
  Ref<TplFighter> fighterTemplate;
};

// Its fields reach the placed copies directly, which matters because the second keeps the
// template's name and is not told apart by a name of its own.
struct TplWatcher : ComponentOf<TplWatcher> {
  Ref<SceneObject> first;
  Ref<SceneObject> second;
  Ref<TplFighter> bossFighter;
};

const RegisterComponent<TplPart> kPart{"TplPart", [](auto& t) { t.Field("hp", &TplPart::hp); }};
const RegisterComponent<TplFighter> kFighter{"TplFighter", [](auto& t) {
  t.Field("speed", &TplFighter::speed);
  t.Field("head", &TplFighter::head);
  t.Field("headNode", &TplFighter::headNode);
  t.Field("self", &TplFighter::self);
  t.Field("player", &TplFighter::player);
}};
const RegisterComponent<TplSpawner> kSpawner{"TplSpawner", [](auto& t) {
  t.Field("enemyTemplate", &TplSpawner::enemyTemplate);
  t.Field("fighterTemplate", &TplSpawner::fighterTemplate);
}};
const RegisterComponent<TplWatcher> kWatcher{"TplWatcher", [](auto& t) {
  t.Field("first", &TplWatcher::first);
  t.Field("second", &TplWatcher::second);
  t.Field("bossFighter", &TplWatcher::bossFighter);
}};

class SceneFileTemplates : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.Scenes().AddSource(source);
    std::string error;
    ASSERT_TRUE(engine.Scenes().LoadNow(engine, "Templates", SceneLoadMode::Replace, &error)) << error;
    watcher = engine.FindComponent<TplWatcher>();
    spawner = engine.FindComponent<TplSpawner>();
    ASSERT_TRUE(watcher && spawner);
  }

  // Both helpers dereference without a check, so the object needs a TplFighter, or a "Head" child
  // with a TplPart.
  static TplFighter& FighterOf(const Ref<SceneObject>& o) { return *o->GetComponent<TplFighter>(); }
  static TplPart& HeadOf(SceneObject& root) { return *root.Node().Find("Head")->Object().GetComponent<TplPart>(); }

  AssetDatabase assets{kAssets};
  SceneFileSource source{kAssets, assets};
  Engine engine;
  TplWatcher* watcher = nullptr;
  TplSpawner* spawner = nullptr;
};

// The two placements are compared side by side: the first overrides name, speed, the head's hp and
// its active state, and the second shows the template's own values. Speed is 2 against 1, and hp
// is 9 against 3, so an override on one placement must not leak into the other.
TEST_F(SceneFileTemplates, APlacementTakesItsOverridesAndKeepsTheRestOfTheTemplate) {
  ASSERT_TRUE(watcher->first && watcher->second);
  SceneObject& enemy1 = *watcher->first;
  SceneObject& enemy2 = *watcher->second;
  EXPECT_EQ(enemy1.Name(), "Enemy1");
  EXPECT_EQ(enemy2.Name(), "Enemy") << "the template's name when nothing overrides it";
  EXPECT_EQ(enemy1.Tag(), "NPC");
  EXPECT_FLOAT_EQ(enemy1.Node().LocalPosition().z, 5.0f);
  EXPECT_FLOAT_EQ(FighterOf(watcher->first).speed, 2.0f);
  EXPECT_FLOAT_EQ(FighterOf(watcher->second).speed, 1.0f);
  EXPECT_FALSE(enemy1.Node().Find("Head")->Object().ActiveSelf());
  EXPECT_TRUE(enemy2.Node().Find("Head")->Object().ActiveSelf());
  EXPECT_EQ(HeadOf(enemy1).hp, 9);
  EXPECT_EQ(HeadOf(enemy2).hp, 3);
  ASSERT_NE(enemy2.Node().Find("Hat"), nullptr) << "children added at the placement";
}

TEST_F(SceneFileTemplates, ReferencesInsideAPlacementStayInsideIt) {
  // The loop goes over pointers because an initializer list cannot hold references.
  for (const Ref<SceneObject>* placed : {&watcher->first, &watcher->second}) {
    SceneObject& root = **placed;
    const TplFighter& f = FighterOf(*placed);
    // If references still pointed to the template or to the other placement, this would fail for
    // at least one of the two.
    EXPECT_EQ(f.head.Get(), &HeadOf(root)) << root.Name();
    EXPECT_EQ(f.headNode.Get(), root.Node().Find("Head"));
    EXPECT_EQ(f.self.Get(), &root);
    EXPECT_EQ(f.player.Get(), engine.FindObject("Player")) << "names outside the template reach the file";
  }
}

TEST_F(SceneFileTemplates, ATemplateCanBuildOnAnother) {
  ASSERT_TRUE(watcher->bossFighter);
  SceneObject& boss = watcher->bossFighter->Object();
  EXPECT_EQ(boss.Name(), "Boss");
  EXPECT_EQ(boss.Tag(), "Boss");
  EXPECT_FLOAT_EQ(watcher->bossFighter->speed, 0.5f);
  // The head reference must end at the boss's own head even though the template is built on
  // another one.
  EXPECT_EQ(watcher->bossFighter->head.Get(), &HeadOf(boss));
}

TEST_F(SceneFileTemplates, ATemplateNamedByAFieldIsKeptDormant) {
  ASSERT_TRUE(spawner->enemyTemplate);
  SceneObject& original = *spawner->enemyTemplate;
  EXPECT_TRUE(original.IsTemplate());
  EXPECT_FALSE(original.ActiveInHierarchy());
  // The object field and the component field meet in one copy instead of making one each.
  EXPECT_EQ(spawner->fighterTemplate.Get(), original.GetComponent<TplFighter>()) << "one dormant copy per template";
  EXPECT_FALSE(spawner->fighterTemplate->created) << "no hooks";
  std::vector<TplFighter*> live;
  engine.FindComponents(live);
  // The three are Enemy1, Enemy and Boss. The dormant original also has a TplFighter but is left
  // out of the search.
  EXPECT_EQ(live.size(), 3u) << "never found";
}

TEST_F(SceneFileTemplates, ACloneMadeWhileRunningIsLiveAndPointsIntoItself) {
  SceneObject& original = *spawner->enemyTemplate;
  // The position and rotation are given by the caller; the copy becomes active although its
  // original is not.
  SceneObject& copy = engine.Clone(original, Vec3{1, 0, 2}, Quat());
  EXPECT_TRUE(copy.ActiveInHierarchy());
  EXPECT_FALSE(copy.IsTemplate());
  const TplFighter& f = *copy.GetComponent<TplFighter>();
  EXPECT_TRUE(f.created);
  EXPECT_EQ(f.head.Get(), &HeadOf(copy));
  // Rules out a plain copy of the pointer, which would tie the clone to the dormant original.
  EXPECT_NE(f.head.Get(), &HeadOf(original));
  EXPECT_EQ(f.headNode.Get(), copy.Node().Find("Head"));
  EXPECT_EQ(f.self.Get(), &copy);
  // Player lies outside the cloned tree, so this reference is carried over unchanged.
  EXPECT_EQ(f.player.Get(), engine.FindObject("Player"));
  EXPECT_TRUE(original.IsTemplate()) << "the original stays dormant";
}

}  // namespace
}  // namespace engine
