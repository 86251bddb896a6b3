#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "app/Autopilot.h"
#include "app/RunServices.h"
#include "engine/analytics/Analytics.h"
#include "engine/animation/Animator.h"
#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/PointerTouchSource.h"
#include "engine/log/Log.h"
#include "engine/physics/components/Collider.h"
#include "engine/physics/components/Contact.h"
#include "engine/physics/components/Physics.h"
#include "engine/physics/components/PhysicsStepListener.h"
#include "engine/scene/SceneFileSource.h"
#include "game/GlovesTriggerEvent.h"
#include "game/NPCMoveTowards.h"
#include "game/PlayerController.h"
#include "game/TouchToShoot.h"
#include "game/UIManager.h"

namespace {

// Counts the fixed steps and, at the start of each, takes every enemy's health: a loss must have
// happened in the step before, and that step must have had a glove touching an enemy's body part.
struct HitWitness final : engine::PhysicsStepListener {
  int step = 0;
  std::map<const NPCMoveTowards*, float> health;
  std::vector<int> lossSteps;
  std::set<int> gloveContactSteps;
  engine::Engine* engine = nullptr;

  void BeforePhysicsStep(float) override {
    std::vector<NPCMoveTowards*> enemies;
    engine->FindComponents(enemies);
    for (NPCMoveTowards* e : enemies) {
      auto [it, fresh] = health.emplace(e, e->deductHealthValue);
      if (!fresh && e->deductHealthValue < it->second) lossSteps.push_back(step - 1);
      it->second = e->deductHealthValue;
    }
    ++step;
  }
};

// Rides on a glove: notes the step of every contact with an "NPC" body part.
struct GloveSpy final : engine::ComponentOf<GloveSpy> {
  HitWitness* witness = nullptr;
  void OnCollisionEnter(const engine::Contact& c) override {
    if (c.collider && c.collider->Object().CompareTag("NPC")) witness->gloveContactSteps.insert(witness->step - 1);
  }
};

struct LevelRun {
  engine::Engine engine;
  engine::SceneFileSource files{BOXING_SOURCE_DIR "/assets"};
  engine::PointerTouchSource pointer;
  app::Autopilot autopilot{engine};
  HitWitness witness;
  std::vector<std::string> loads;

  LevelRun() {
    engine::Log::SetConsoleEnabled(false);
    app::InstallRunServices(engine, {});
    engine.Scenes().AddSource(files);
    engine.Service<engine::Input>()->SetSource(&pointer);
    pointer.SetDriver([this](uint64_t f, engine::PointerTouchSource& p) { autopilot.Drive(f, p); });
    witness.engine = &engine;
    engine.Service<engine::Physics>()->AddStepListener(witness);
    engine.Scenes().AddLoadListener([this](const engine::SceneInfo& info, bool ok, const std::string&) {
      if (ok) loads.push_back(info.name);
      autopilot.SceneChanged();
    });
  }
  ~LevelRun() {
    engine.Service<engine::Physics>()->RemoveStepListener(witness);
    engine::Log::SetConsoleEnabled(true);
  }

  void Load(const std::string& scene) {
    ASSERT_TRUE(engine.Scenes().LoadNow(engine, scene, engine::SceneLoadMode::Replace));
    std::vector<GlovesTriggerEvent*> gloves;
    engine.FindComponents(gloves);
    for (GlovesTriggerEvent* g : gloves) g->Object().AddComponent<GloveSpy>().witness = &witness;
  }

  // Runs until `done` or the time limit in game seconds; false on the limit.
  template <class F>
  bool RunUntil(F done, double seconds) {
    const double end = engine.GetTime().GameTime() + seconds;
    while (!done()) {
      if (engine.GetTime().GameTime() > end) return false;
      engine.RunFrame();
    }
    return true;
  }
};

TEST(LevelPlaythrough, Level1FromTheStartTapToCollectWithEveryHitPhysical) {
  LevelRun run;
  run.Load("Level1");
  ASSERT_TRUE(run.RunUntil([&] { return run.loads.size() >= 2; }, 120.0)) << "Level1 did not complete";

  EXPECT_EQ(run.loads, (std::vector<std::string>{"Level1", "Level2"}));
  const auto& events = run.engine.Service<engine::Analytics>()->Events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].event, "level_started");
  EXPECT_EQ(events[0].level, 1);
  EXPECT_EQ(events[1].event, "level_completed");
  EXPECT_EQ(events[1].level, 1);
  engine::SettingsStore& store = engine::CurrentSettings();
  EXPECT_EQ(store.GetInt("Game_Level_Pref"), 2);
  EXPECT_EQ(store.GetInt("Game_Level_Pref_TEMP"), 2);
  EXPECT_EQ(store.GetInt("is_show_tutorial"), 1);

  // Three enemies of four hits each: every loss of health came in a step with a glove contact.
  EXPECT_EQ(run.witness.lossSteps.size(), 12u);
  for (int s : run.witness.lossSteps) EXPECT_TRUE(run.witness.gloveContactSteps.count(s)) << "loss in step " << s;
}

TEST(LevelPlaythrough, AGloveHeldBackFromTheEnemyDealsNoDamage) {
  LevelRun run;
  run.Load("Level1");
  // The fists never leave the guard: the punches are thrown but cannot reach.
  PlayerController* player = PlayerController::Instance.Get();
  ASSERT_NE(player, nullptr);
  player->leftGlovesAnimator->SetEnabled(false);
  player->rightGlovesAnimator->SetEnabled(false);
  run.RunUntil([] { return false; }, 25.0);
  ASSERT_NE(TouchToShoot::Instance.Get(), nullptr);
  EXPECT_GT(TouchToShoot::Instance->hitCounter, 3);  // the autopilot did aim and punch
  EXPECT_TRUE(run.witness.lossSteps.empty());
  std::vector<NPCMoveTowards*> enemies;
  run.engine.FindComponents(enemies);
  for (NPCMoveTowards* e : enemies) EXPECT_FLOAT_EQ(e->deductHealthValue, e->totalHealth) << e->Object().Name();
  EXPECT_EQ(UIManager::Instance()->enemyDiedCounter, 0);
}

}  // namespace
