/*
 * Builds small Dear ImGui windows from values read at the moment of the call, keeping no state of
 * its own. Each function must run inside an ImGui frame, after NewFrame and before Render. The
 * windows share one set of flags and are placed afresh on each call, so they follow a change of
 * display size.
 */
#include "engine/window/DebugPanels.h"

#include <imgui.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/window/FrameTimings.h"
#include "engine/window/SceneRenderer.h"

namespace engine {
namespace {

// NoInputs lets the pointer through to whatever lies below, and AlwaysAutoResize fits each window
// to its text.
constexpr ImGuiWindowFlags kPanelFlags = ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoNav |
                                         ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                                         ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing;

}  // namespace

void DrawFrameTimesPanel(Engine& engine, const FrameTimings& timings, const SceneRenderer& renderer,
                         const PanelStatus& status) {
  ImGui::SetNextWindowPos(ImVec2(8.0f, 8.0f));
  ImGui::SetNextWindowBgAlpha(0.7f);
  ImGui::Begin("Frame times", nullptr, kPanelFlags);
  const double frame = timings.AverageFrame();
  // Timings are in seconds: an average of 0.02 shows as 20.00 ms and 50 fps. An average of zero
  // shows 0 fps instead of dividing by it.
  ImGui::Text("frame %.2f ms (max %.2f)  %.0f fps", frame * 1000.0, timings.MaxFrame() * 1000.0,
              frame > 0.0 ? 1.0 / frame : 0.0);
  ImGui::Separator();
  ImGui::TextDisabled("  avg    max  ms");
  for (int i = 0; i < FrameTimings::kPhaseCount; ++i) {
    const auto phase = static_cast<FramePhase>(i);
    ImGui::Text("%5.2f %6.2f  %s", timings.Average(phase) * 1000.0, timings.Max(phase) * 1000.0,
                FramePhaseName(phase));
  }
  ImGui::Separator();
  const Time& time = engine.GetTime();
  ImGui::Text("scene %s  objects %zu", engine.Scenes().ActiveSceneName().c_str(), engine.Objects().size());
  ImGui::Text("frame %llu  game %.2f s  real %.2f s", static_cast<unsigned long long>(time.FrameCount()),
              time.GameTime(), time.RealTime());
  ImGui::Text("time scale %.2f  delta %.4f s", time.TimeScale(), static_cast<double>(time.RealDelta()));
  ImGui::Text("screen %d x %d", status.screenWidth, status.screenHeight);
  ImGui::Text("draws %d  triangles %d", renderer.LastDrawCalls(), renderer.LastTriangles());
  // The swap interval is tested first, so it hides a minimum frame time if both are set. A minimum
  // of 0.025 s reads as 40 fps.
  if (status.swapInterval > 0) {
    ImGui::Text("paced by vsync (every %d)", status.swapInterval);
  } else if (status.minFrameSeconds > 0.0) {
    ImGui::Text("paced to %.0f fps", 1.0 / status.minFrameSeconds);
  } else {
    ImGui::Text("not paced");
  }
  // Without an Input service the pointer row is simply left out.
  if (const Input* input = engine.Service<Input>()) {
    const Vec2 p = input->PointerPosition();
    ImGui::Text("touches %d  pointer %s (%.0f, %.0f)", input->TouchCount(), input->PointerHeld() ? "down" : "up",
                static_cast<double>(p.x), static_cast<double>(p.y));
  }
  ImGui::TextDisabled("F1 panel  F5 reload  Esc pause");
  ImGui::End();
}

void DrawPausedBanner() {
  const ImVec2 size = ImGui::GetIO().DisplaySize;
  // The last argument is the pivot: the window's own centre lands on the display's centre, (270,
  // 480) on a 540 by 960 display, whatever size the text gives it.
  ImGui::SetNextWindowPos(ImVec2(size.x * 0.5f, size.y * 0.5f), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
  ImGui::SetNextWindowBgAlpha(0.75f);
  ImGui::Begin("Paused", nullptr, kPanelFlags);
  ImGui::Text("Paused");
  ImGui::TextDisabled("Esc to resume");
  ImGui::End();
}

void DrawSceneErrorBanner(const std::string& error) {
  const ImVec2 size = ImGui::GetIO().DisplaySize;
  // A pivot of (0, 1) pins the bottom left corner, so a longer message grows upwards and stays on
  // the display.
  ImGui::SetNextWindowPos(ImVec2(8.0f, size.y - 8.0f), ImGuiCond_Always, ImVec2(0.0f, 1.0f));
  // On a 540 by 960 display the banner is at most 524 wide and 480 high, and its text wraps at
  // 508.
  ImGui::SetNextWindowSizeConstraints(ImVec2(0.0f, 0.0f), ImVec2(size.x - 16.0f, size.y * 0.5f));
  ImGui::SetNextWindowBgAlpha(0.85f);
  ImGui::Begin("Scene error", nullptr, kPanelFlags);
  ImGui::PushTextWrapPos(size.x - 32.0f);
  ImGui::TextColored(ImVec4(1.0f, 0.45f, 0.4f, 1.0f), "Scene failed to load (the running scene goes on):");
  // Unformatted, so a percent sign in the message is not taken for a format specifier.
  ImGui::TextUnformatted(error.c_str());
  ImGui::PopTextWrapPos();
  ImGui::TextDisabled("Save the file or press F5 to try again");
  ImGui::End();
}

}  // namespace engine
