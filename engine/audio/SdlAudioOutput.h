#pragma once
// The engine's mixer on SDL's audio device: SDL's thread calls the mixer for each buffer it needs;
// the main thread only sends commands. Open it once the engine runs in a window; while it is open
// the engine's headless output renders nothing. SDL_AUDIODRIVER picks the driver ("disk" writes
// the sound to SDL_DISKAUDIOFILE, for tests).

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class AudioSystem;
class Engine;

class SdlAudioOutput {
 public:
  SdlAudioOutput() = default;
  ~SdlAudioOutput() { Close(); }
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

  // False with the reason when there is no audio device; the engine then keeps its silent output.
  bool Open(Engine& engine, std::string& error);
  // Waits for SDL's thread to leave the mixer, then gives rendering back to the engine.
  void Close();
  bool IsOpen() const { return device_ != 0; }
  int Rate() const { return rate_; }
  int Channels() const { return channels_; }

 private:
  static void Fill(void* self, uint8_t* stream, int bytes);

  AudioSystem* audio_ = nullptr;
  uint32_t device_ = 0;
  int rate_ = 0;
  int channels_ = 0;
  std::vector<float> mono_;  // SDL's thread's scratch, sized when opened
};

}  // namespace engine
