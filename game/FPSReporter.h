#pragma once
// Development readout of the frame rate and the lowest rate of about the last second, on the UI
// label of its own node.

#include "engine/object/Component.h"
#include "engine/object/Handle.h"

namespace engine {
class UILabel;
}

class FPSReporter final : public engine::ComponentOf<FPSReporter> {
 public:
  bool clearFPSlock = false;

  void OnFirstFrame() override;
  void OnUpdate() override;

 private:
  engine::Ref<engine::UILabel> fpsText;
  // Game time in seconds; kept in double so long sessions do not lose the frame delta.
  double lastFrameTime = 0.0;
  double thisFrameTime = 0.0;
  int fps0 = 0;
  int fpsDisp = 0;
  int lowest = 0;
  double lowestFrameOccurTime = 0.0;
  double lastDispTime = 0.0;
};
