#pragma once
// The decoded sound of a clip: mono samples in -1..1 at their own rate. Shared, never changed once
// made, so the mixer's thread can read it while the main thread keeps it alive.

#include <vector>

namespace engine {

struct SampleData {
  int rate = 22050;  // samples per second
  std::vector<float> samples;

  double Seconds() const { return rate > 0 ? static_cast<double>(samples.size()) / rate : 0.0; }
};

}  // namespace engine
