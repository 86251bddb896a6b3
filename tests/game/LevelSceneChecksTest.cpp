/*
 * Runs the scene checker over small faulty fixture scenes and compares its messages and error
 * count with the faults planted there. The second case then gives a faulty scene to the loader as
 * well, through SceneFileSource, to hold both to the same verdict and wording. Reports are
 * gathered in a string stream, which is also printed when an expectation fails.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/asset/AssetDatabase.h"
#include "engine/scene/SceneFileCheck.h"
#include "engine/scene/SceneFileSource.h"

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
  // The search above finds missing messages; the exact count also catches an extra error that
  // nobody listed.
  EXPECT_EQ(errors, 6) << text;
}

// What the checker refuses, loading refuses too, with the same message.
TEST(LevelSceneChecks, AFaultTheCheckerReportsIsRefusedAtLoad) {
  const std::string folder = BOXING_TEST_FIXTURES "/agree";
  std::ostringstream out;
  EXPECT_EQ(engine::CheckSceneFiles({folder + "/scenes/CountedTwice.json"}, out), 1) << out.str();
  EXPECT_NE(out.str().find("counted twice"), std::string::npos) << out.str();

  engine::AssetDatabase assets{folder};
  engine::SceneFileSource source{folder, assets};
  std::string error;
  // A refused scene comes back as null, with the reason left in error.
  EXPECT_EQ(source.Prepare("CountedTwice", error), nullptr);
  EXPECT_NE(error.find("Roster: NPCBehaviour.rightSideNPCList[0]: enemy \"a\" is also listed in frontSideNPCList: it "
                       "is counted twice"),
            std::string::npos)
      << error;
}

}  // namespace
