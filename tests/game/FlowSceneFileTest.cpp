#include <gtest/gtest.h>

#include <string>

#include "engine/analytics/Analytics.h"
#include "engine/app/Application.h"
#include "engine/asset/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/math/MathUtil.h"
#include "engine/scene/SceneFileSource.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UiSystem.h"
#include "game/CloudMovment.h"
#include "game/Gameplay.h"
#include "game/InputSystemForPlayer.h"
#include "game/MouseLook.h"
#include "game/TouchGM.h"
#include "game/UIManager.h"

namespace {

// Every component of the run flow, look and ambient set from a scene file by its editor names,
// with the start tap bound to the flow as level scenes bind it.
TEST(FlowSceneFile, EditorFieldsAndTheStartBindingLoad) {
  engine::Log::SetConsoleEnabled(false);
  engine::Engine engine;
  engine::Application::Install(engine);
  engine::Analytics& analytics = engine.InstallService(engine::Analytics::InMemory());
  engine::UiSystem::Install(engine);
  // A database of its own: the shared one must stay pointed at the game's assets for later tests.
  engine::AssetDatabase assets(BOXING_TEST_FIXTURES "/flow");
  engine::SceneFileSource files(BOXING_TEST_FIXTURES "/flow", assets);
  engine.Scenes().AddSource(files);
  std::string error;
  ASSERT_TRUE(engine.Scenes().LoadNow(engine, "FlowFields", engine::SceneLoadMode::Replace, &error)) << error;
  engine::Log::SetConsoleEnabled(true);

  InputSystemForPlayer& look = *InputSystemForPlayer::Instance;
  EXPECT_FLOAT_EQ(look.lookAtVelocity, 4.0f);
  EXPECT_FLOAT_EQ(look.validTouchDistance, 2.0f);
  EXPECT_FLOAT_EQ(look.dir, 1.0f);
  EXPECT_FLOAT_EQ(look.horizontalLookingArea.Min(), -40.0f);
  EXPECT_FLOAT_EQ(look.verticalLookingArea.Max(), 20.0f);
  EXPECT_NEAR(look.rotX, -5.0f, 1e-3f);
  EXPECT_NEAR(look.rotY, 10.0f, 1e-3f);
  EXPECT_TRUE(TouchGM::Instance->IsTouchControllerRunning());  // on from creation
  EXPECT_FLOAT_EQ(engine.FindComponent<MouseLook>()->mouseSensitivity, 80.0f);
  EXPECT_FLOAT_EQ(engine.FindComponent<CloudMovment>()->speed, 0.5f);

  engine.RunFrame();
  UIManager& hud = *UIManager::Instance();
  EXPECT_EQ(hud.levelNumberText->text, "Level 1");
  EXPECT_EQ(engine.FindObject("Fps")->GetComponent<engine::UILabel>()->text.substr(0, 5), "FPS: ");
  EXPECT_EQ(engine::Application::Of(engine)->TargetFrameRate(), 9001);  // the FPS lock cleared after the cap
  hud.tapButton->Click();
  engine.RunFrame();
  EXPECT_TRUE(Gameplay::Instance->isGameRunning);
  EXPECT_TRUE(Gameplay::Instance->joystickObject->ActiveSelf());
  ASSERT_EQ(analytics.Events().size(), 1u);
  EXPECT_EQ(analytics.Events()[0].level, 1);
}

}  // namespace
