#include <gtest/gtest.h>

#include <sstream>

#include "engine/scene/SceneFileCheck.h"

namespace {

// The level faults the checker reports, one message each, from one small broken scene.
TEST(LevelSceneChecks, ReportTheFaultsThatKeepALevelFromWorking) {
  std::ostringstream out;
  const int errors = engine::CheckSceneFiles({BOXING_TEST_FIXTURES "/checks/BadRoster.json"}, out);
  const std::string text = out.str();
  const char* expected[] = {
      "frontSideNPCList[1]: an empty roster entry",
      "rightSideNPCList[0]: enemy \"a\" is also listed in frontSideNPCList",
      "NPCMoveTowards.muscleArray: has 0 entries for a rig of 12 muscles",
      "MeshDeformer.myColliders: takes every collider of its character",
      "StrayPart: tag: an \"NPC\" collider with no enemy",
      "Flow: Gameplay.variableJoystick: the tutorial is set but no joystick is bound",
  };
  for (const char* e : expected) EXPECT_NE(text.find(e), std::string::npos) << e << "\n" << text;
  EXPECT_EQ(errors, 6) << text;
}

}  // namespace
