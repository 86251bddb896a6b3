#pragma once
// The window's own panels over the game: the F1 frame-time panel, the paused banner and the
// banner of a scene that failed to load. Drawn with Dear ImGui; they take no input.

#include <string>

namespace engine {

class Engine;
class FrameTimings;
class SceneRenderer;

struct PanelStatus {
  int screenWidth = 0;
  int screenHeight = 0;
  int swapInterval = 0;
  double minFrameSeconds = 0.0;
  bool paused = false;
};

void DrawFrameTimesPanel(Engine& engine, const FrameTimings& timings, const SceneRenderer& renderer,
                         const PanelStatus& status);
void DrawPausedBanner();
void DrawSceneErrorBanner(const std::string& error);

}  // namespace engine
