/*
 * Sets a target of 60 frames per second when the component is created and logs a warning.
 */
#include "game/FrameRateCap.h"

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"

void FrameRateCap::OnCreate() {
  if (engine::Application* app = engine::Application::Of(GetEngine())) {
    app->SetTargetFrameRate(60);
  } else {
    // Without an Application the target goes to the engine's time directly.
    GetEngine().GetTime().SetTargetFrameRate(60);
  }
  engine::Log::Warning("Frame Rate capped");
}

namespace {

const engine::RegisterComponent<FrameRateCap> kFrameRateCapType{"FrameRateCap", [](auto&) {}};

}  // namespace
