#include "game/FPSReporter.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/UILabel.h"

namespace {

// 1 / delta rounded; a tiny delta (deep slow motion) must not overflow the int.
int RateOf(double delta) {
  const double rate = std::round(1.0 / delta);
  constexpr double kMax = static_cast<double>(std::numeric_limits<int>::max());
  return rate >= kMax ? std::numeric_limits<int>::max() : static_cast<int>(rate);
}

}  // namespace

void FPSReporter::OnFirstFrame() {
  fpsText = Object().GetComponent<engine::UILabel>();
  if (clearFPSlock) {
    if (engine::Application* app = engine::Application::Of(GetEngine())) {
      app->SetTargetFrameRate(9001);
    } else {
      GetEngine().GetTime().SetTargetFrameRate(9001);
    }
  }
}

void FPSReporter::OnUpdate() {
  const double t = GetEngine().GetTime().GameTime();
  thisFrameTime = t;
  // A frame that took no game time (time scale 0) keeps the previous rate instead of dividing by 0.
  int f = t > lastFrameTime ? RateOf(t - lastFrameTime) : fps0;
  fps0 = f;
  if (f < lowest || t > lowestFrameOccurTime + 1.0) {
    lowest = f;
    lowestFrameOccurTime = t;
  }
  if (t > lastDispTime + 0.1) {
    lastDispTime = t;
    fpsDisp = f;
  } else {
    f = fpsDisp;
  }
  if (engine::UILabel* label = fpsText.Get()) {
    // Formatted in place: assigning into the label's own buffer does not allocate once it is warm.
    char text[48];
    std::snprintf(text, sizeof text, "FPS: %d\nMin: %d", f, lowest);
    label->text.assign(text);
  }
  lastFrameTime = t;
}

namespace {

const engine::RegisterComponent<FPSReporter> kFPSReporterType{"FPSReporter", [](auto& t) {
  t.Field("clearFPSlock", &FPSReporter::clearFPSlock,
      "Lifts the frame-rate cap at start (target 9001 frames per second) so the readout shows what the machine can do");
}};

}  // namespace
