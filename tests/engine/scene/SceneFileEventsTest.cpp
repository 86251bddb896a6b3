/*
 * Loads the scene "Events", whose file binds event lists on one component to methods on another,
 * then invokes the lists and reads the effects. EventsHud holds the lists and EventsGame records
 * the calls in counters and a text. The bindings come from the file alone: no test adds a listener
 * in code.
 */
#include <gtest/gtest.h>

#include "engine/asset/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/SceneFileSource.h"

namespace engine {
namespace {

constexpr const char* kAssets = BOXING_TEST_FIXTURES "/assets";

struct EventsGame : ComponentOf<EventsGame> {
  int started = 0;
  int score = 0;
  std::string text;
  void StartGame() { ++started; }
  void AddScore(int amount) { score += amount; }
  void SetText(std::string t) { text = std::move(t); }
  void Greet(const std::string& name) { text = "hello " + name; }
};

// The three signatures cover an event without an argument, one passing a value and one passing a
// const reference.
struct EventsHud : ComponentOf<EventsHud> {
  EventList<> OnStartTap;
  EventList<int> OnScore;
  EventList<const std::string&> OnName;
};

// A file names a method by these strings, so a method has to be registered here before it can be
// bound.
const RegisterComponent<EventsGame> kGame{"EventsGame", [](auto& t) {
  t.Method("StartGame", &EventsGame::StartGame);
  t.Method("AddScore", &EventsGame::AddScore);
  t.Method("SetText", &EventsGame::SetText);
  t.Method("Greet", &EventsGame::Greet);
}};
const RegisterComponent<EventsHud> kHud{"EventsHud", [](auto& t) {
  t.Field("OnStartTap", &EventsHud::OnStartTap);
  t.Field("OnScore", &EventsHud::OnScore);
  t.Field("OnName", &EventsHud::OnName);
}};

class SceneFileEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.Scenes().AddSource(source);
    std::string error;
    ASSERT_TRUE(engine.Scenes().LoadNow(engine, "Events", SceneLoadMode::Replace, &error)) << error;
    hud = engine.FindComponent<EventsHud>();
    game = engine.FindComponent<EventsGame>();
    ASSERT_TRUE(hud && game);
  }

  AssetDatabase assets{kAssets};
  SceneFileSource source{kAssets, assets};
  Engine engine;
  EventsHud* hud = nullptr;
  EventsGame* game = nullptr;
};

// OnStartTap runs StartGame and also AddScore with a fixed 3, so two taps give a score of 0, 3, 6.
TEST_F(SceneFileEvents, ABindingWithoutArgumentAndOneWithAFixedArgumentRunTheirMethods) {
  EXPECT_EQ(game->started, 0) << "nothing runs at load";
  hud->OnStartTap.Invoke();
  EXPECT_EQ(game->started, 1);
  EXPECT_EQ(game->score, 3);
  hud->OnStartTap.Invoke();
  EXPECT_EQ(game->started, 2);
  EXPECT_EQ(game->score, 6);
}

// One Invoke(5) reaches three methods: AddScore receives the 5, StartGame drops it, and SetText
// gets the text stored in the file.
TEST_F(SceneFileEvents, AListWithAnArgumentPassesItOnOrIgnoresItOrUsesTheFixedOne) {
  hud->OnScore.Invoke(5);
  EXPECT_EQ(game->score, 5) << "a method taking the event's argument";
  EXPECT_EQ(game->started, 1) << "a method without parameters";
  EXPECT_EQ(game->text, "fixed") << "a fixed argument wins over the event's";
}

TEST_F(SceneFileEvents, AReferenceParameterTakesTheEventsValue) {
  hud->OnName.Invoke("Rocky");
  EXPECT_EQ(game->text, "hello Rocky");
}

TEST_F(SceneFileEvents, BindingsDieWithTheirTarget) {
  // The frame after Destroy() completes the removal; game is not read again from here on.
  engine.Destroy(game->Object());
  engine.RunFrame();
  // Invoking before counting covers a call on a list whose target is gone.
  hud->OnStartTap.Invoke();
  EXPECT_EQ(hud->OnStartTap.ListenerCount(), 0u);
}

}  // namespace
}  // namespace engine
