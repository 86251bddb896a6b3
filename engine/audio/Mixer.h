#pragma once
// Our mixer: a fixed set of voices, each playing one clip's samples at a volume, once or looping,
// summed into a mono block at the output's rate. The main thread sends commands through a
// lock-free ring and reads each voice's state from one atomic word; the output (SDL's audio thread
// in a window, the main thread headless) calls Render. Neither side ever waits for the other.

#include <atomic>
#include <cstdint>

#include "engine/audio/SampleData.h"
#include "engine/audio/SpscQueue.h"

namespace engine {

struct MixerCommand {
  enum Kind : uint8_t { Play, Stop, SetVolume, SetLoop };
  Kind kind = Stop;
  uint16_t voice = 0;
  uint32_t generation = 0;           // Play and Stop: the state the voice will report afterwards
  const SampleData* data = nullptr;  // Play: kept alive by the sender until the command is consumed
  float volume = 1.0f;
  bool loop = false;
};

// What the output last reported for a voice.
struct VoiceStatus {
  uint32_t generation = 0;  // of the last Play or Stop applied
  bool playing = false;
  uint32_t position = 0;  // samples of the clip played
};

class Mixer {
 public:
  static constexpr int kVoiceCount = 128;
  static constexpr std::size_t kQueueCapacity = 4096;

  explicit Mixer(int outputRate) : outputRate_(outputRate > 0 ? outputRate : 22050) {}
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  // Main thread. False when the ring is full (the command is dropped).
  bool Send(const MixerCommand& command);
  // Commands sent so far, and consumed by the output so far.
  uint64_t SentCount() const { return sent_; }
  uint64_t ConsumedCount() const { return consumed_.load(std::memory_order_acquire); }
  VoiceStatus Status(int voice) const;

  // Scales everything (the listener's volume); 0 silences the output.
  void SetMasterGain(float gain) { masterGain_.store(gain, std::memory_order_relaxed); }
  float MasterGain() const { return masterGain_.load(std::memory_order_relaxed); }
  // A paused mixer writes silence and its voices hold their place.
  void SetPaused(bool paused) { paused_.store(paused, std::memory_order_relaxed); }
  bool Paused() const { return paused_.load(std::memory_order_relaxed); }

  // Only while no output renders (when outputs change hands).
  void SetOutputRate(int rate);
  int OutputRate() const { return outputRate_; }

  // The output's side: applies the commands sent so far, then writes `frames` mono samples.
  void Render(float* out, int frames);

 private:
  struct Voice {
    const SampleData* data = nullptr;
    double position = 0.0;  // in the clip's samples
    double step = 1.0;      // clip samples per output sample
    float volume = 1.0f;
    uint32_t generation = 0;
    bool loop = false;
    bool playing = false;
  };

  void Apply(const MixerCommand& c);
  void Publish(int voice);
  void MixVoice(Voice& v, float* out, int frames, float gain);

  SpscQueue<MixerCommand, kQueueCapacity> queue_;
  uint64_t sent_ = 0;
  std::atomic<uint64_t> consumed_{0};
  std::atomic<float> masterGain_{1.0f};
  std::atomic<bool> paused_{false};
  // Generation (high 32 bits), playing (bit 31), position (low 31 bits).
  std::atomic<uint64_t> status_[kVoiceCount] = {};
  Voice voices_[kVoiceCount];  // the output's own
  int outputRate_;
};

}  // namespace engine
