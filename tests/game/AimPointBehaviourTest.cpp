/*
 * Checks when the crosshair counts as on an enemy, through both the aim component's flag and the
 * animator's "onTarget" value. Each scene places an enemy straight ahead, releases it through the
 * roster and runs frames before the result is read.
 */
#include <gtest/gtest.h>

#include "tests/game/CombatTestScene.h"

namespace {

using combat_test::CombatScene;

TEST(AimPointBehaviour, CrosshairShowsAFightableEnemyAtAnyDistance) {
  struct Case {
    const char* what;
    float distance;
    bool release;
    bool running;
    bool tutorial;
    bool onTarget;
  };
  for (const Case& c : {
           Case{"arrived enemy", 3.0f, true, true, false, true},
           Case{"beyond punching reach", 9.0f, true, true, false, true},
           Case{"not released yet", 3.0f, false, true, false, false},
           Case{"play not running", 3.0f, true, false, false, false},
           Case{"tutorial up", 3.0f, true, true, true, false},
       }) {
    CombatScene s;
    s.AddEnemy(c.distance);
    s.engine.RunFrame();
    if (c.release) s.roster->ActivateNPCPhaseOne();
    // The scene starts with play running, so the row for stopped play has to clear the flag here.
    s.play->isGameRunning = c.running;
    s.play->isTutGoing = c.tutorial;
    s.engine.RunFrames(2);
    EXPECT_EQ(s.aim->onTarget, c.onTarget) << c.what;
    EXPECT_EQ(s.crosshairAnim->GetBool("onTarget"), c.onTarget) << c.what;
  }
}

TEST(AimPointBehaviour, FollowsTheCrosshairOffTheEnemyAndWhenItDies) {
  CombatScene s;
  combat_test::CombatEnemy e = s.AddEnemy(3.0f);
  s.StartFight();
  s.engine.RunFrame();
  EXPECT_TRUE(s.aim->onTarget);
  s.crosshair->Node().SetPosition({60, 960, 0});  // far left of the screen
  s.engine.RunFrame();
  EXPECT_FALSE(s.aim->onTarget);
  EXPECT_FALSE(s.crosshairAnim->GetBool("onTarget"));
  // Back at the centre of the 1080 by 1920 screen, where the enemy was on target before, so the
  // false below comes from its death and not from the aim.
  s.crosshair->Node().SetPosition({540, 960, 0});
  e.npc->DisableNPC();
  s.engine.RunFrame();
  EXPECT_FALSE(s.aim->onTarget);
}

}  // namespace
