/*
 * Loads a scene file with a network watcher and two video players, then runs it frame by frame
 * past the end of the first clip to see the second player start.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/asset/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/network/DeviceReachability.h"
#include "engine/scene/SceneFileSource.h"
#include "engine/video/VideoClipPlayer.h"
#include "gameplay_service/NetworkReachabilityController.h"

namespace com::orvane::gameplay::service {
namespace {

// A scene names the watcher, the clip asset, both players and the end event binding by their
// registered names; the clip comes from the game's own assets.
TEST(ServiceScene, ASceneVideoPlaysOnceAndItsEndEventStartsAnotherPlayer) {
  engine::ForcedReachability online(engine::InternetReachability::ReachableViaLocalAreaNetwork);
  engine::LogCapture log;
  engine::AssetDatabase& assets = engine::AssetDatabase::Instance();
  // The asset database is shared by the whole process, so its root is kept here and put back at
  // the end for whatever runs next.
  const std::string previousRoot = assets.Root();
  assets.SetRoot(BOXING_SOURCE_DIR "/assets");
  {
    // The inner block destroys the engine and the scene source before the asset database is reset.
    engine::SceneFileSource source{BOXING_TEST_FIXTURES, assets};
    engine::Engine engine;
    engine.Scenes().AddSource(source);
    std::string error;
    ASSERT_TRUE(engine.Scenes().LoadNow(engine, "VideoThenLoop", engine::SceneLoadMode::Replace, &error)) << error;
    auto* intro = engine.FindObject("intro")->GetComponent<engine::VideoClipPlayer>();
    auto* loop = engine.FindObject("loop")->GetComponent<engine::VideoClipPlayer>();
    ASSERT_TRUE(intro && loop);
    ASSERT_NE(NetworkReachabilityController::Instance.Get(), nullptr);
    // No frame has run yet: the watcher has already read the device state by the time the load
    // returns.
    EXPECT_TRUE(NetworkReachabilityController::Instance->IsConnectedWithTheNetwork());

    engine.RunFrame();
    EXPECT_TRUE(intro->IsPlaying());
    EXPECT_NEAR(intro->ClipDuration(), 6.0, 0.05);
    // Six seconds at 60 frames each make 360 frames. With the one above, 360 have now run and the
    // second player is still idle; frame 361 makes the switch.
    engine.RunFrames(359);
    EXPECT_FALSE(loop->IsPlaying());
    engine.RunFrame();
    EXPECT_FALSE(intro->IsPlaying());
    EXPECT_TRUE(loop->IsPlaying());
    engine.RunFrames(1000);
    EXPECT_TRUE(loop->IsPlaying());
  }
  assets.Reset();
  assets.SetRoot(previousRoot);
  EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace com::orvane::gameplay::service
