/*
 * Turns elapsed time into whole sample frames and pulls them from the mixer block by block,
 * tracking the peak and the running total.
 */
#include "engine/audio/HeadlessAudioOutput.h"

#include <cmath>

#include "engine/audio/Mixer.h"

namespace engine {

void HeadlessAudioOutput::Render(Mixer& mixer, double seconds) {
  // At an output rate of 22050, calls of 1/60 s are 367.5 samples each: the first renders 367 and
  // carries 0.5, the second renders 368.
  const double exact = (seconds > 0.0 ? seconds : 0.0) * mixer.OutputRate() + carry_;
  int64_t frames = static_cast<int64_t>(std::floor(exact));
  carry_ = exact - static_cast<double>(frames);
  if (frames == 0) {
    mixer.Render(block_.data(), 0);  // still takes this frame's commands
    blockSize_ = 0;
  }
  while (frames > 0) {
    const int n = frames > kBlockCapacity ? kBlockCapacity : static_cast<int>(frames);
    mixer.Render(block_.data(), n);
    blockSize_ = n;
    for (int i = 0; i < n; ++i) peak_ = std::fmax(peak_, std::fabs(block_[i]));
    rendered_ += static_cast<uint64_t>(n);
    frames -= n;
  }
}

}  // namespace engine
