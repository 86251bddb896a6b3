#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/scene/SceneFileCheck.h"

namespace {

// A profile that wipes the store after another component was created is reported; one created
// first (objects without components do not count), or one that does not wipe, is not.
TEST(DeviceInfoManagerSceneCheck, AWipingProfileMustBeTheFirstComponentCreated) {
  std::ostringstream bad;
  EXPECT_EQ(engine::CheckSceneFiles({BOXING_TEST_FIXTURES "/checks/WipeAfterOthers.json"}, bad), 1) << bad.str();
  EXPECT_NE(bad.str().find("DeviceProfile: DeviceInfoManager.resetPlayerPrefAtBegining: wipes the settings store, "
                           "but AudioManager (AudioManager) is created before it"),
            std::string::npos)
      << bad.str();
  std::ostringstream good;
  EXPECT_EQ(engine::CheckSceneFiles({BOXING_TEST_FIXTURES "/checks/WipeFirst.json"}, good), 0) << good.str();
}

}  // namespace
