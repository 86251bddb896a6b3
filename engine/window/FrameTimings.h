#pragma once
// Where a window frame's time goes. The engine's phases are timed by a probe that the window keeps
// as the engine's last system, so each of its calls marks the end of a phase: the fixed steps
// (components' fixed hooks and physics), input (touches and UI hit-testing), the update (first-frame
// and every-frame hooks, routines, animation and navigation), the late phase (late hooks, UI layout
// and draw list) and the end of the frame (overlay hooks, end-of-frame routines, destroys, scene
// switches, the settings commit). The window adds its own drawing, UI and buffer swap.

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/core/EngineSystem.h"

namespace engine {

enum class FramePhase { Fixed, Input, Update, Late, EndOfFrame, DrawScene, DrawUi, Present, Count };

const char* FramePhaseName(FramePhase phase);

class FrameTimings {
 public:
  static constexpr int kPhaseCount = static_cast<int>(FramePhase::Count);
  static constexpr int kWindow = 60;  // frames averaged

  void Add(FramePhase phase, double seconds) { current_[static_cast<std::size_t>(phase)] += seconds; }
  // Closes the frame: its phases join the running averages.
  void EndFrame(double frameSeconds);

  // Over the last kWindow frames, in seconds.
  double Average(FramePhase phase) const;
  double Max(FramePhase phase) const;
  double AverageFrame() const;
  double MaxFrame() const;
  // The last closed frame.
  double Last(FramePhase phase) const { return last_[static_cast<std::size_t>(phase)]; }
  int Frames() const { return filled_; }

 private:
  std::array<double, kPhaseCount> current_{};
  std::array<double, kPhaseCount> last_{};
  std::array<std::array<double, kPhaseCount + 1>, kWindow> history_{};
  int next_ = 0;
  int filled_ = 0;
};

// Marks the ends of the engine's phases. Must be the engine's last system when a frame runs.
class FrameProbe final : public EngineSystem {
 public:
  using NowFn = double (*)();
  explicit FrameProbe(NowFn now) : now_(now) {}

  void BeginFrame();
  // Splits the frame that just ran into its phases.
  void EndFrame(FrameTimings& timings);

  void FixedStep(float) override;
  void ReadInput() override { input_ = now_(); }
  void Advance(float) override { advance_ = now_(); }
  void Draw() override { draw_ = now_(); }

 private:
  NowFn now_;
  double start_ = 0.0;
  double fixed_ = -1.0;
  double input_ = -1.0;
  double advance_ = -1.0;
  double draw_ = -1.0;
};

}  // namespace engine
