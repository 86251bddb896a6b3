// Recording files as `boxing --replay` loads them. A recording that loads must play: every frame's
// touches, delta and screen size read without fault, and the values are the ones loading promised
// to keep in range.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/input/InputRecording.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (fuzz::QuietLog(), true);
  (void)ready;
  const auto file = fuzz::ScratchFolder() / "run.rec";
  fuzz::WriteFile(file, data, size);

  std::string error;
  const auto replay = engine::ReplayTouchSource::Load(file, error);
  if (!replay) {
    FUZZ_CHECK(!error.empty());
    return 0;
  }
  const engine::RecordingHeader& header = replay->Header();
  FUZZ_CHECK(header.screenWidth >= 0 && header.screenWidth <= engine::RecordingTouchSource::kMaxScreenSide);
  FUZZ_CHECK(header.screenHeight >= 0 && header.screenHeight <= engine::RecordingTouchSource::kMaxScreenSide);

  // Played as the runner plays it, frame 1 on; a huge end frame is played only in part.
  const uint64_t last = std::min<uint64_t>(replay->LastFrame(), 4096);
  std::vector<engine::Touch> touches;
  for (uint64_t frame = 1; frame <= last; ++frame) {
    touches.clear();
    replay->Poll(frame, touches);
    for (const engine::Touch& touch : touches) {
      FUZZ_CHECK(std::isfinite(touch.position.x) && std::isfinite(touch.position.y));
    }
    const double delta = replay->DeltaOf(frame);
    FUZZ_CHECK(delta > 0.0 && delta <= engine::RecordingTouchSource::kMaxFrameDelta);
    if (const auto screen = replay->ScreenChangeAt(frame)) {
      FUZZ_CHECK(screen->x > 0 && screen->x <= engine::RecordingTouchSource::kMaxScreenSide);
      FUZZ_CHECK(screen->y > 0 && screen->y <= engine::RecordingTouchSource::kMaxScreenSide);
    }
  }
  return 0;
}
