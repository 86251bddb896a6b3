#pragma once
// The silent output of a run without a sound device: every frame it renders the mixer for the
// frame's real delta, on the main thread, and keeps the samples so tests can read what would have
// been heard. Nothing is played.

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

class Mixer;

class HeadlessAudioOutput {
 public:
  static constexpr int kRate = 22050;
  static constexpr int kBlockCapacity = 8192;

  HeadlessAudioOutput() : block_(kBlockCapacity, 0.0f) {}

  // Renders `seconds` of sound; fractions of a sample carry over to the next call.
  void Render(Mixer& mixer, double seconds);

  // The samples of the last call (its last kBlockCapacity when it rendered more).
  std::span<const float> LastBlock() const { return {block_.data(), static_cast<size_t>(blockSize_)}; }
  // The loudest sample since ResetPeak(), as 0..1.
  float Peak() const { return peak_; }
  void ResetPeak() { peak_ = 0.0f; }
  uint64_t RenderedSamples() const { return rendered_; }

 private:
  std::vector<float> block_;  // allocated once
  int blockSize_ = 0;
  double carry_ = 0.0;
  float peak_ = 0.0f;
  uint64_t rendered_ = 0;
};

}  // namespace engine
