#pragma once
// The sound of one engine: the mixer, its voices handed out to sound sources, the listener whose
// volume the mix is heard at, and the output that renders it. Headless the output is silent and
// renders each frame's real delta on the main thread (HeadlessAudioOutput); a window hands the
// mixer to SDL's audio device (SdlAudioOutput), which renders on its own thread.
//
// Nothing is heard without an enabled SoundListener. Pausing the application (through the
// listener) pauses every voice where it is.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/HeadlessAudioOutput.h"
#include "engine/audio/Mixer.h"
#include "engine/core/EngineSystem.h"

namespace engine {

class Engine;
class SoundListener;

class AudioSystem final : public EngineSystem {
 public:
  explicit AudioSystem(Engine& engine);

  // The engine's AudioSystem, installed and joined to the frame on first use.
  static AudioSystem& Install(Engine& engine);

  // A voice for one source, or -1 (logged) when every voice is taken.
  int AcquireVoice();
  // Stops the voice and gives it back.
  void ReleaseVoice(int voice);

  // Starts the samples from the beginning on the voice.
  void Play(int voice, const std::shared_ptr<const SampleData>& data, float volume, bool loop);
  void Stop(int voice);
  void SetVolume(int voice, float volume);
  void SetLoop(int voice, bool loop);
  // True from Play until the output reports the end or a Stop; a request the output has not taken
  // yet counts as done.
  bool IsPlaying(int voice) const;
  // Seconds of the voice's samples played, as the output last reported.
  float PlaybackSeconds(int voice) const;
  int VoicesInUse() const { return inUse_; }

  void AddListener(SoundListener& listener);
  void RemoveListener(SoundListener& listener);
  void SetPaused(bool paused) { mixer_.SetPaused(paused); }

  // An output of its own renders from now on (at `rate`), until DetachOutput.
  void AttachOutput(int rate);
  void DetachOutput();
  bool HasAttachedOutput() const { return attached_; }

  Mixer& GetMixer() { return mixer_; }
  HeadlessAudioOutput& Headless() { return headless_; }

  // Lets go of samples the output no longer reads, follows the listener, and headless renders the
  // frame's real delta.
  void Advance(float gameDelta) override;

 private:
  struct VoiceOwner {
    bool used = false;
    bool playRequested = false;  // the last Play or Stop sent was a Play
    uint32_t generation = 0;
    std::shared_ptr<const SampleData> data;  // what the voice may be reading
  };
  struct Retired {
    uint64_t untilConsumed;  // the output read no further once it consumed this many commands
    std::shared_ptr<const SampleData> data;
  };

  bool Send(const MixerCommand& command);
  void Retire(std::shared_ptr<const SampleData> data);
  float ListenerGain() const;

  Engine& engine_;
  Mixer mixer_;
  HeadlessAudioOutput headless_;
  std::vector<VoiceOwner> voices_;
  std::vector<int> freeVoices_;
  std::vector<Retired> retired_;
  std::vector<SoundListener*> listeners_;
  int inUse_ = 0;
  bool attached_ = false;
  bool warnedFull_ = false;
  bool warnedNoListener_ = false;
  bool warnedNoVoice_ = false;
};

}  // namespace engine
