#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "GameplayTestSupport.h"
#include "engine/device/Vibration.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedTouchSource.h"
#include "engine/scene/SceneFileSource.h"
#include "engine/time/ScopedTimeZone.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UiSystem.h"
#include "gameplay/HapticFeedbackController.h"
#include "gameplay/LevelManager.h"
#include "gameplay/PowerUpController.h"
#include "gameplay/QuestManager.h"
#include "gameplay/UserRetensionManager.h"
#include "gameplay/showcase/ProgressionShowcase.h"

namespace com::orvane::gameplay {
namespace {

// The showcase scene from the game's assets, played by scripted taps on its buttons.
struct ShowcaseRun : test::GameplayEngine {
  engine::UiSystem& ui = engine::UiSystem::Install(engine);
  engine::Input& input = *engine.Service<engine::Input>();
  engine::ScriptedTouchSource& touches = input.UseSource<engine::ScriptedTouchSource>();
  engine::SceneFileSource files{BOXING_SOURCE_DIR "/assets"};

  ShowcaseRun() {
    input.SetScreenSize(1080, 2400);
    engine.Scenes().AddSource(files);
    std::string error;
    EXPECT_TRUE(engine.Scenes().LoadNow(engine, "ShowcaseProgression", engine::SceneLoadMode::Replace, &error))
        << error;
    engine.RunFrame();
  }

  // A tap in the middle of the button: down in the next frame, up in the one after, which clicks.
  void Tap(const std::string& button, int times = 1) {
    engine::SceneObject* o = engine.FindObject(button);
    ASSERT_NE(o, nullptr) << button;
    const engine::Vec2 centre = o->GetComponent<engine::UIRect>()->ScreenRect().Center();
    for (int i = 0; i < times; ++i) {
      touches.Tap(engine.GetTime().FrameCount() + 1, centre);
      engine.RunFrames(2);
    }
  }
  std::string Text(const std::string& label) const {
    return engine.FindObject(label)->GetComponent<engine::UILabel>()->text;
  }
  std::vector<std::string> Lines(const std::string& label) const {
    std::vector<std::string> lines;
    std::string line;
    for (char c : Text(label) + "\n") {
      if (c == '\n') {
        lines.push_back(line);
        line.clear();
      } else {
        line += c;
      }
    }
    return lines;
  }
  QuestManager& Quests() const { return *QuestManager::Instance; }
};

// The catalogue of the scene: requirement and reward tables of each quest's first sub-quests.
const std::map<std::string, std::pair<std::vector<int>, std::vector<int>>> kTables = {
    {"Jab", {{10, 15, 20}, {100, 125, 150}}},
    {"Combo", {{3, 6}, {50, 75}}},
};

TEST(ShowcaseProgression, QuestPanelDrawsProgressesAndShiftsSlots) {
  ShowcaseRun run;
  EXPECT_EQ(run.Text("questText"), "Active 0 of 3   (drawn for level 1)");
  run.Tap("newQuest", 3);
  QuestManager& qm = run.Quests();
  ASSERT_EQ(qm.GetNumberOfActiveQuest(), 3);
  std::vector<std::string> ids;
  for (int q = 0; q < 3; ++q) {
    const std::string id = qm.quests[qm.GetEditorQuestIndex(q)].questID;
    ids.push_back(id);
    ASSERT_TRUE(kTables.count(id)) << id;  // the level-3 quest is not drawn at level 1
    const auto& [required, rewards] = kTables.at(id);
    for (int s = 0; s < qm.GetNumberOfSubQuest(q); ++s) {
      EXPECT_EQ(qm.GetAchievementRequiredOfSubQuest(q, s), required[s]);
      EXPECT_EQ(qm.GetRewardAmountForSubQuest(q, s), rewards[s]);
    }
  }
  const auto& firstTable = kTables.at(ids[0]);
  const std::vector<std::string> lines = run.Lines("questText");
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[1], "Slot 0: " + ids[0] + "  step 1/" + std::to_string(qm.GetNumberOfSubQuest(0)) + "  0/" +
                          std::to_string(firstTable.first[0]) + "  pays " + std::to_string(firstTable.second[0]));
  // The reward key has no underscore before the slot tag.
  EXPECT_EQ(lines[4], "SUB_QUEST_REWARD(0)_(0)_AMOUNT = " + std::to_string(firstTable.second[0]));

  // Slot 1 steps once; then slot 0 is played to its end and leaves.
  run.Tap("slot1Step");
  EXPECT_EQ(qm.GetCurrentProgressionOfQuest(1), 1);
  const int subQuestsOfSlot1 = qm.GetNumberOfSubQuest(1);
  int needed = 0;
  for (int s = 0; s < qm.GetNumberOfSubQuest(0); ++s) needed += qm.GetAchievementRequiredOfSubQuest(0, s);
  int taps = 0;
  while (qm.GetNumberOfActiveQuest() == 3 && taps < 100) {
    run.Tap("slot0Step");
    ++taps;
  }
  EXPECT_EQ(taps, needed);  // one step a tap, through every sub-quest
  EXPECT_EQ(qm.GetNumberOfActiveQuest(), 2);
  EXPECT_EQ(qm.quests[qm.GetEditorQuestIndex(0)].questID, ids[1]);
  EXPECT_EQ(qm.GetNumberOfSubQuest(0), subQuestsOfSlot1);
  EXPECT_EQ(qm.GetCurrentProgressionOfQuest(0), 1);  // its progress moved with it
  EXPECT_EQ(qm.quests[qm.GetEditorQuestIndex(1)].questID, ids[2]);
  EXPECT_EQ(qm.GetNumberOfSubQuest(2), 0);
  EXPECT_EQ(run.Lines("questText").size(), 4u);

  // A slot outside the active ones is refused with a log.
  run.Tap("resetQuests");
  EXPECT_EQ(run.Text("questText"), "Active 0 of 3   (drawn for level 1)");
  run.Tap("slot0Step");
  EXPECT_TRUE(run.log.Contains(engine::LogLevel::Warning, "Invalid Quest Index : 0"));
  EXPECT_EQ(qm.GetNumberOfActiveQuest(), 0);

  // A quest paying its requirement, and the level-3 quest once the player reaches level 3.
  run.Tap("payingQuest");
  for (int s = 0; s < qm.GetNumberOfSubQuest(0); ++s) {
    EXPECT_EQ(qm.GetRewardAmountForSubQuest(0, s), qm.GetAchievementRequiredOfSubQuest(0, s));
  }
  run.Tap("playerLevelUp", 2);
  bool knockout = false;
  for (int i = 0; i < 20 && !knockout; ++i) {
    run.Tap("resetQuests");
    run.Tap("newQuest");
    knockout = qm.quests[qm.GetEditorQuestIndex(0)].questID == "Knockout";
  }
  ASSERT_TRUE(knockout);
  EXPECT_EQ(qm.GetNumberOfSubQuest(0), 1);  // its maximum sub-quest level of 1 draws one
  run.Tap("jabStep");                        // no slot holds a Jab: nothing changes
  EXPECT_EQ(qm.GetCurrentProgressionOfQuest(0), 0);
}

TEST(ShowcaseProgression, SkillUpgradesShowTheirStatsAndCosts) {
  ShowcaseRun run;
  EXPECT_EQ(run.Lines("skillText"),
            (std::vector<std::string>{"Power (percentage)  level 0/10  stat 10.00  next 100.00",
                                      "Speed (linear)  level 0/5  stat 10.00  next 100.00",
                                      "Guard (linear)  level 1/8  stat 6.00  next 50.00",
                                      "Stamina (percentage)  level 0/6  stat 20.00  next 80.00"}));
  run.Tap("powerUp", 2);
  run.Tap("speedUp", 2);
  const std::vector<std::string> lines = run.Lines("skillText");
  EXPECT_EQ(lines[0], "Power (percentage)  level 2/10  stat 12.10  next 123.16");
  EXPECT_EQ(lines[1], "Speed (linear)  level 2/5  stat 12.00  next 1000.00");
  EXPECT_EQ(run.store.GetInt("Power"), 2);
  run.Tap("speedUp", 4);
  EXPECT_EQ(run.Lines("skillText")[1], "Speed (linear)  level 5/5  stat 15.00  next maximum");
  EXPECT_EQ(run.log.Count("The player has already reached the maximum level of : Speed"), 1);
  run.Tap("powerDown", 3);
  EXPECT_TRUE(run.log.Contains(engine::LogLevel::Warning, "The Skill Level Cannot Be Degrade than 0 : Power"));
  run.Tap("powerUp");
  run.Tap("powerReset");
  EXPECT_EQ(run.Lines("skillText")[0], "Power (percentage)  level 0/10  stat 10.00  next 100.00");
}

TEST(ShowcaseProgression, TimedPowerUpsWarnEndStackAndReset) {
  ShowcaseRun run;
  run.Tap("magnet");
  EXPECT_EQ(run.Lines("powerUpText")[2], "Magnet started");
  EXPECT_EQ(run.Lines("powerUpText")[0].substr(0, 8), "Magnet: ");
  run.engine.RunFrames(300);
  EXPECT_EQ(run.Lines("powerUpText"),
            (std::vector<std::string>{"Magnet: off", "Shield (stacks): off", "Magnet started",
                                      "Magnet warning at 4.50 s", "Magnet ended at 4.98 s"}));

  run.Tap("shield");
  run.engine.RunFrames(60);  // about 2 s of the 3 left
  run.Tap("shield");         // stacks: about 5 s left, and the warning is armed again
  EXPECT_EQ(run.Lines("powerUpText")[1], "Shield (stacks): 4.9 s left");
  run.Tap("magnet");
  run.Tap("resetPowerUps");
  run.engine.RunFrames(400);
  const std::vector<std::string> lines = run.Lines("powerUpText");
  EXPECT_EQ(lines[0], "Magnet: off");
  EXPECT_EQ(lines[1], "Shield (stacks): off");
  // Reset ends them silently: the last events are the starts.
  EXPECT_EQ(lines.back(), "Magnet started");
  EXPECT_FALSE(run.engine.FindComponent<PowerUpController>()->IsLifeCycleControllerRunning());
}

TEST(ShowcaseProgression, HapticSwitchAndLevelCatalogue) {
  ShowcaseRun run;
  EXPECT_EQ(run.Text("hapticText"), "Vibration on   vibration requests: 0");
  run.Tap("vibrate");
  EXPECT_EQ(run.Text("hapticText"), "Vibration on   vibration requests: 1");
  run.Tap("toggleVibration");
  EXPECT_EQ(run.store.GetInt("IS_HAPTIC_FEEDBACK_ENABLED", -1), 0);
  run.Tap("vibrate");
  EXPECT_EQ(run.Text("hapticText"), "Vibration off   vibration requests: 1");
  run.Tap("toggleVibration");
  run.Tap("vibrate");
  EXPECT_EQ(run.Text("hapticText"), "Vibration on   vibration requests: 2");
  EXPECT_EQ(engine::Vibration::Of(run.engine).Requests().back().milliseconds,
            engine::Vibration::kDefaultMilliseconds);

  // Five levels: four steps up reach the last, the fifth wraps to the first; two down wrap back.
  EXPECT_EQ(run.Text("levelText"), "Level index 0 of 0..4   progression 0.00\n1 colour guns, rounds of 20 s");
  run.Tap("levelUp", 4);
  EXPECT_EQ(run.Text("levelText"), "Level index 4 of 0..4   progression 0.80\n5 colour guns, rounds of 60 s");
  run.Tap("levelUp");
  EXPECT_EQ(run.store.GetInt("PP_LEVEL_TRACKER", -1), 0);
  run.Tap("levelDown");
  EXPECT_EQ(run.Text("levelText"), "Level index 4 of 0..4   progression 0.80\n5 colour guns, rounds of 60 s");
  run.Tap("levelDown");
  EXPECT_EQ(run.store.GetInt("PP_LEVEL_TRACKER", -1), 2);
  EXPECT_FALSE(run.log.Contains(engine::LogLevel::Error, "Invalid Level Index"));

}

TEST(ShowcaseProgression, AReturnRewardAfterASimulatedAbsenceIsClaimedOnce) {
  engine::test::ScopedTimeZone zone("UTC0");
  ShowcaseRun run;
  engine::SceneObject* panel = nullptr;
  for (const auto& o : run.engine.Objects()) {
    if (o->Name() == "ReturnRewardPanel") panel = o.get();
  }
  ASSERT_NE(panel, nullptr);
  run.engine.RunFrames(30);
  // A first run has no pause moment: no panel.
  EXPECT_FALSE(panel->ActiveSelf());
  EXPECT_EQ(run.Text("returnText"), "F6: 2 h away   reward allowed yes, pause kept no");

  // Two hours away, what F6 does in the window: the whole reward. Skills 0 and 1 both cost 100
  // next and skill 3 is below half-way, so it is 0.75 x 75 = 56.25, to the nearest: 56.
  auto away = [&run] {
    run.engine.NotifyFocus(false);
    run.app.JumpWallClock(std::chrono::hours(2));
    run.engine.NotifyFocus(true);
    run.engine.RunFrames(60);  // the panel waits 0.25 s, then appears
  };
  away();
  ASSERT_TRUE(panel->ActiveSelf());
  EXPECT_EQ(run.Text("returnAmount"), " 56.00 (112.00)");
  EXPECT_EQ(run.Text("returnText"), "F6: 2 h away   reward allowed yes, pause kept yes   claim 56");

  // The double claim pays 112; pressing again while the coins are handed out pays nothing more.
  run.Tap("claimRewardTwice");
  run.Tap("claimRewardTwice");
  run.engine.RunFrames(5 * 60);
  EXPECT_EQ(run.log.Count("Claim with Ad"), 1);
  EXPECT_EQ(run.log.Count("already claimed"), 1);
  EXPECT_EQ(run.Text("coinText"), "112.00");
  EXPECT_FALSE(panel->ActiveSelf());
  EXPECT_EQ(run.Text("returnText"), "F6: 2 h away   reward allowed no, pause kept yes");

  // Paid: no panel until the next return; the next long absence brings one.
  UserRetensionManager::Instance->ShowPanelForAwardUserForRetain();
  run.engine.RunFrames(60);
  EXPECT_FALSE(panel->ActiveSelf());
  away();
  ASSERT_TRUE(panel->ActiveSelf());
  run.Tap("claimReward");
  run.engine.RunFrames(5 * 60);
  EXPECT_EQ(run.Text("coinText"), "168.00");
  EXPECT_EQ(run.log.Count("Claim with Ad"), 1);
}

}  // namespace
}  // namespace com::orvane::gameplay
