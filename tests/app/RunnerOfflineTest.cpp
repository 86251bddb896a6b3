// --offline: for the whole run the device has no internet connection, so the network watcher sees
// none and the ads showcase says so; after the run the device is as it was. The window case's
// suite is named "window" so that runs which cannot open windows leave it out.
#include <gtest/gtest.h>

#include <string>

#include "RunBoxing.h"
#include "app/RunOptions.h"
#include "app/Runner.h"
#include "engine/core/Engine.h"
#include "engine/network/DeviceReachability.h"
#include "engine/ui/UILabel.h"
#include "engine/window/VirtualDisplay.h"
#include "engine/window/WindowSession.h"
#include "gameplay_service/NetworkReachabilityController.h"

namespace app::test {
namespace {

using com::orvane::gameplay::service::NetworkReachabilityController;

TEST(RunnerOffline, TheFlagIsASwitchAndTheRunLeavesTheDeviceAsItWas) {
  const char* argv[] = {"boxing", "--scene", "ShowcaseAds", "--offline", "--frames", "3"};
  std::string error;
  const auto options = ParseRunOptions(6, argv, error);
  ASSERT_TRUE(options) << error;
  EXPECT_TRUE(options->offline);
  RunOptions o = *options;
  o.dataDir = FreshPath("offline-headless");
  ASSERT_FALSE(engine::DeviceReachability::Forced().has_value());
  EXPECT_EQ(app::Run(o), 0);
  EXPECT_FALSE(engine::DeviceReachability::Forced().has_value());
  EXPECT_NE(RunUsage().find("--offline"), std::string::npos);
}

TEST(offline_window, TheWatcherAndTheShowcaseSeeNoConnectionForTheWholeRun) {
  if (!engine::test::VirtualDisplay::Ensure()) GTEST_SKIP() << "no X display";
  RunOptions o;
  o.window = true;
  o.offline = true;
  o.scene = "ShowcaseAds";
  o.screenWidth = 360;
  o.screenHeight = 800;
  o.dataDir = FreshPath("offline-window");
  int frames = 0;
  bool watcherSawNoConnection = false;
  std::string status;
  RunExtras extras;
  extras.onWindowFrame = [&](engine::WindowSession& s) {
    if (++frames < 90) return;  // past the watcher's first polls
    const NetworkReachabilityController* watcher = NetworkReachabilityController::Instance.Get();
    watcherSawNoConnection = watcher && !watcher->IsConnectedWithTheNetwork() &&
                             engine::DeviceReachability::Current() == engine::InternetReachability::NotReachable;
    status = s.GetEngine().FindObject("statusText")->GetComponent<engine::UILabel>()->text;
    s.RequestQuit();
  };
  EXPECT_EQ(app::Run(o, extras), 0);
  EXPECT_TRUE(watcherSawNoConnection);
  EXPECT_EQ(status.rfind("Network: not reachable\n", 0), 0u) << status;
  EXPECT_FALSE(engine::DeviceReachability::Forced().has_value());
}

}  // namespace
}  // namespace app::test
