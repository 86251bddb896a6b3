/*
 * Drives small scenes through an Engine and checks the exact order of component hooks, then how
 * clones, engine systems, single-instance policies and Refs behave across frames and scene
 * changes. Traced components append "label:hook" to the vector behind g_events, which the fixture
 * points at its own member for the length of a test. Whole lists are compared, so an extra hook
 * fails a test as surely as a missing one. LoadNow swaps scenes at once, while a LoadScene or
 * Destroy made before or during a frame is carried out at that frame's end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "engine/log/Log.h"
#include "engine/object/ReferenceMap.h"
#include "engine/object/SingleInstance.h"

namespace engine {
namespace {

// Not owned: points at the running fixture's vector, and is null in tests that don't use that
// fixture.
std::vector<std::string>* g_events = nullptr;

struct Traced : ComponentOf<Traced> {
  std::string label;
  explicit Traced(std::string l = "") : label(std::move(l)) {}
  void Note(const char* what) {
    if (g_events) g_events->push_back(label + ":" + what);
  }
  void OnCreate() override { Note("create"); }
  void OnEnable() override { Note("enable"); }
  void OnDisable() override { Note("disable"); }
  void OnFirstFrame() override { Note("first"); }
  void OnUpdate() override { Note("update"); }
  void OnDestroy() override { Note("destroy"); }
};

class EngineLifecycle : public ::testing::Test {
 protected:
  void SetUp() override { g_events = &events; }
  // The Engine is a local of the test body, so it is gone before this runs, and hooks called while
  // it is torn down still find the vector.
  void TearDown() override { g_events = nullptr; }
  std::vector<std::string> events;
};

TEST_F(EngineLifecycle, SceneLoadRunsAllCreatedThenAllEnabledThenFirstFramesBeforeUpdates) {
  Engine engine;
  engine.Scenes().Register("S", [](Engine& e) {
    e.CreateObject("a").AddComponent<Traced>("a");
    e.CreateObject("b").AddComponent<Traced>("b");
  });
  ASSERT_TRUE(engine.Scenes().LoadNow(engine, "S", SceneLoadMode::Replace));
  // The load itself yields the four create and enable events; the other four need this frame.
  engine.RunFrame();
  EXPECT_EQ(events, (std::vector<std::string>{"a:create", "b:create", "a:enable", "b:enable", "a:first", "b:first",
                                              "a:update", "b:update"}));
}

TEST_F(EngineLifecycle, ReplaceDestroysTheOldSceneBeforeTheNewOneIsCreatedAndKeepsSurvivors) {
  Engine engine;
  engine.Scenes().Register("Old", [](Engine& e) {
    e.CreateObject("old").AddComponent<Traced>("old");
    SceneObject& keep = e.CreateObject("keep");
    keep.AddComponent<Traced>("keep");
    keep.SurviveSceneLoads();
  });
  engine.Scenes().Register("New", [](Engine& e) { e.CreateObject("new").AddComponent<Traced>("new"); });
  engine.Scenes().LoadNow(engine, "Old", SceneLoadMode::Replace);
  Ref<SceneObject> old = engine.FindObject("old");
  engine.RunFrame();
  // Drops the events of the old scene's load and first frame, so the list below holds the frame of
  // the swap alone.
  events.clear();
  engine.Scenes().LoadScene("New");
  engine.RunFrame();
  // The swap comes after the updates, so "old" still gets its last one, while "new" is created and
  // enabled but has to wait for a later frame for its first and update hooks. "keep" shows no
  // disable, as the swap passes it by.
  EXPECT_EQ(events, (std::vector<std::string>{"old:update", "keep:update", "old:disable", "old:destroy",
                                              "new:create", "new:enable"}));
  EXPECT_FALSE(old);
  EXPECT_NE(engine.FindObject("keep"), nullptr);

  events.clear();
  engine.Scenes().LoadScene("New", SceneLoadMode::Add);
  engine.RunFrame();
  std::vector<Traced*> all;
  engine.FindComponents(all);
  EXPECT_EQ(all.size(), 3u);  // keep, new and the added new
}

TEST_F(EngineLifecycle, ASceneReplacedBeforeAnyFrameRanGetsNoFirstFrameHooks) {
  Engine engine;
  engine.Scenes().Register("A", [](Engine& e) { e.CreateObject("a").AddComponent<Traced>("a"); });
  engine.Scenes().Register("B", [](Engine& e) { e.CreateObject("b").AddComponent<Traced>("b"); });
  ASSERT_TRUE(engine.Scenes().LoadNow(engine, "A", SceneLoadMode::Replace));
  // No frame lies between the two loads, so "a" goes from enable straight to disable. The
  // first-frame hook belongs to a frame, not to the load.
  ASSERT_TRUE(engine.Scenes().LoadNow(engine, "B", SceneLoadMode::Replace));
  engine.RunFrame();
  EXPECT_EQ(events, (std::vector<std::string>{"a:create", "a:enable", "a:disable", "a:destroy", "b:create",
                                              "b:enable", "b:first", "b:update"}));
}

TEST_F(EngineLifecycle, DestroyDuringAHookIsCarriedOutAtTheEndOfTheFrame) {
  struct Killer : ComponentOf<Killer> {
    Ref<SceneObject> victim;
    void OnUpdate() override {
      // The Ref reads empty once the victim is gone, so this check keeps the second frame from
      // dereferencing a destroyed object.
      if (victim) GetEngine().Destroy(*victim);
    }
  };
  Engine engine;
  auto& killer = engine.CreateObject("killer").AddComponent<Killer>();
  SceneObject& victim = engine.CreateObject("victim");
  victim.AddComponent<Traced>("victim");
  SceneObject& child = engine.CreateObject("child", &victim.Node());
  // Watches a component of the child, to show that destroying the parent takes the components
  // below it too.
  Ref<Traced> childTraced = &child.AddComponent<Traced>("child");
  killer.victim = &victim;
  events.clear();
  engine.RunFrame();
  // The victim comes after the killer in creation order: marked, so it gets no update.
  EXPECT_EQ(events, (std::vector<std::string>{"victim:first", "child:first", "victim:disable", "child:disable",
                                              "victim:destroy", "child:destroy"}));
  EXPECT_FALSE(killer.victim);
  EXPECT_FALSE(childTraced);
  engine.RunFrame();
}

TEST_F(EngineLifecycle, DeactivatingStopsHooksOfTheObjectAndItsChildren) {
  Engine engine;
  SceneObject& parent = engine.CreateObject("p");
  parent.AddComponent<Traced>("p");
  engine.CreateObject("c", &parent.Node()).AddComponent<Traced>("c");
  engine.RunFrame();
  events.clear();
  parent.SetActive(false);
  // Adds no event, as both objects are inactive; the enables below come from SetActive itself,
  // with no frame after it.
  engine.RunFrame();
  parent.SetActive(true);
  EXPECT_EQ(events, (std::vector<std::string>{"p:disable", "c:disable", "p:enable", "c:enable"}));
}

TEST_F(EngineLifecycle, InactiveObjectsAreCreatedWhenFirstActivated) {
  Engine engine;
  engine.Scenes().Register("S", [](Engine& e) {
    SceneObject& o = e.CreateObject("late");
    // Set before the component is added, so the load finds the object inactive and holds back its
    // create and enable hooks.
    o.SetActive(false);
    o.AddComponent<Traced>("late");
  });
  engine.Scenes().LoadNow(engine, "S", SceneLoadMode::Replace);
  engine.RunFrame();
  EXPECT_TRUE(events.empty());
  // The scene made a single object, so front() is "late".
  engine.Objects().front()->SetActive(true);
  engine.RunFrame();
  EXPECT_EQ(events, (std::vector<std::string>{"late:create", "late:enable", "late:first", "late:update"}));
}

TEST_F(EngineLifecycle, AnExceptionInAHookIsLoggedAndTheFrameGoesOn) {
  struct Thrower : ComponentOf<Thrower> {
    void OnUpdate() override { throw std::runtime_error("boom"); }
  };
  Engine engine;
  engine.CreateObject("bad").AddComponent<Thrower>();
  engine.CreateObject("good").AddComponent<Traced>("good");
  LogCapture log;
  // Silences the console alone; the capture still counts the lines.
  Log::SetConsoleEnabled(false);
  engine.RunFrame();
  engine.RunFrame();
  Log::SetConsoleEnabled(true);
  // One line per frame: the throwing component stays enabled and its repeated message is logged
  // again. "good" comes later in creation order, so its two updates show that the pass goes on
  // past the throw.
  EXPECT_EQ(log.Count("Exception in bad.Thrower OnUpdate: boom"), 2);
  EXPECT_EQ(std::count(events.begin(), events.end(), "good:update"), 2);
}

TEST_F(EngineLifecycle, CloneCopiesComponentsAndChildrenAndRedirectsInnerReferences) {
  struct Holder : ComponentOf<Holder> {
    Ref<SceneObject> inner;
    Ref<SceneObject> outer;
    // Lets a copied component redirect its Refs: one to an object inside the cloned tree is
    // switched to that object's copy, and one to an object outside is left as it was.
    void RemapReferences(const ReferenceMap& map) override {
      map.Remap(inner);
      map.Remap(outer);
    }
  };
  Engine engine;
  SceneObject& outside = engine.CreateObject("outside");
  SceneObject& templ = engine.CreateObject("enemy");
  SceneObject& part = engine.CreateObject("part", &templ.Node());
  part.Node().SetLocalPosition({0, 1, 0});
  auto& h = templ.AddComponent<Holder>();
  h.inner = &part;
  h.outer = &outside;
  SceneObject& copy = engine.Clone(templ, {5, 0, 0}, Quat::Identity());
  auto* ch = copy.GetComponent<Holder>();
  ASSERT_NE(ch, nullptr);
  EXPECT_EQ(ch->inner.Get(), &copy.Node().Child(0)->Object());
  EXPECT_EQ(ch->outer.Get(), &outside);
  // The root copy stands at (5, 0, 0) unrotated and the part keeps its local (0, 1, 0), which
  // gives (5, 1, 0).
  EXPECT_FLOAT_EQ(copy.Node().Child(0)->Position().x, 5.0f);
  EXPECT_FLOAT_EQ(copy.Node().Child(0)->Position().y, 1.0f);
}

// The first one created stays across scene loads; a later copy finds Instance taken and removes
// itself.
struct PersistentManager : ComponentOf<PersistentManager> {
  // Static, so it outlives an Engine; being a Ref, it reads empty once its holder is destroyed.
  static inline Ref<PersistentManager> Instance;
  void OnCreate() override { single_instance::FirstWinsAndSurvives(Instance, *this); }
};
// The holder goes with its scene. A Replace destroys the old scene before it creates the new one,
// so the new scene's component finds Instance empty and takes it.
struct SceneManagerLike : ComponentOf<SceneManagerLike> {
  static inline Ref<SceneManagerLike> Instance;
  void OnCreate() override { single_instance::FirstWinsForScene(Instance, *this); }
};
struct LastOne : ComponentOf<LastOne> {
  static inline Ref<LastOne> Instance;
  void OnCreate() override { single_instance::LastWins(Instance, *this); }
};

// A system that, in its first input pass, adds enough more to make the engine's list grow: the
// pass goes on safely and the new systems read input in the same pass.
struct Spawning : EngineSystem {
  Engine& engine;
  // Owns the added systems. The engine is given references, so these must be taken off its list
  // before they are freed.
  std::vector<std::unique_ptr<Spawning>> made;
  int reads = 0;
  bool spawns;
  Spawning(Engine& e, bool s) : engine(e), spawns(s) {}
  void ReadInput() override {
    ++reads;
    if (!spawns) return;
    // Cleared before the loop, so later passes add nothing; the 40 new systems start with it false
    // and don't spawn in turn.
    spawns = false;
    for (int i = 0; i < 40; ++i) {
      made.push_back(std::make_unique<Spawning>(engine, false));
      engine.AddSystem(*made.back());
    }
  }
};

TEST(EngineSystems, ASystemAddedWhileTheSystemsRunJoinsThePassSafely) {
  Engine engine;
  Spawning first(engine, true);
  engine.AddSystem(first);
  engine.RunFrame();
  ASSERT_EQ(first.made.size(), 40u);
  for (const auto& s : first.made) EXPECT_EQ(s->reads, 1);
  engine.RunFrame();
  EXPECT_EQ(first.reads, 2);
  // Locals are destroyed in reverse order, so the systems go before the engine and have to leave
  // its list first.
  for (const auto& s : first.made) engine.RemoveSystem(*s);
  engine.RemoveSystem(first);
}

TEST(SingleInstance, EachPolicyAcrossAReplace) {
  Engine engine;
  engine.Scenes().Register("Level", [](Engine& e) {
    e.CreateObject("persistent").AddComponent<PersistentManager>();
    e.CreateObject("perScene").AddComponent<SceneManagerLike>();
    e.CreateObject("last").AddComponent<LastOne>();
  });
  engine.Scenes().LoadNow(engine, "Level", SceneLoadMode::Replace);
  PersistentManager* firstPersistent = PersistentManager::Instance.Get();
  // A copy of the Ref, which keeps pointing at the old holder when Instance moves on to the new
  // scene's.
  Ref<SceneManagerLike> firstScene = SceneManagerLike::Instance;
  ASSERT_NE(firstPersistent, nullptr);
  ASSERT_TRUE(firstScene);
  engine.RunFrame();

  engine.Scenes().LoadScene("Level");
  engine.RunFrame();
  EXPECT_FALSE(firstScene);  // the old scene's holder is gone
  EXPECT_EQ(PersistentManager::Instance.Get(), firstPersistent);  // the later copy removed itself
  std::vector<PersistentManager*> persistents;
  engine.FindComponents(persistents);
  EXPECT_EQ(persistents.size(), 1u);
  ASSERT_NE(SceneManagerLike::Instance.Get(), nullptr);
  EXPECT_EQ(&SceneManagerLike::Instance->Object(), engine.FindObject("perScene"));
  EXPECT_EQ(&LastOne::Instance->Object(), engine.FindObject("last"));
}

TEST(Ref, ReadsEmptyAfterDestroyAndStaysEmptyWhenTheSlotIsReused) {
  Engine engine;
  SceneObject& a = engine.CreateObject("a");
  Ref<SceneObject> ref = &a;
  EXPECT_TRUE(ref);
  engine.Destroy(a);
  EXPECT_TRUE(ref);  // carried out at the end of the frame
  engine.RunFrame();
  EXPECT_FALSE(ref);
  engine.CreateObject("b");  // likely takes the freed slot
  // The slot may hold a live object again, so a test for an occupied slot alone would wrongly find
  // "b" here.
  EXPECT_FALSE(ref);
  EXPECT_EQ(ref.Get(), nullptr);
}

}  // namespace
}  // namespace engine
