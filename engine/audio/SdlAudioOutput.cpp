/*
 * Opens an SDL audio device and feeds it from the engine's mixer. Open records the format SDL
 * granted, sizes the scratch buffer and attaches to the audio system before unpausing; from then
 * on Fill runs on SDL's thread. Close undoes this in reverse, stopping the callback before it
 * detaches.
 */
#include "engine/audio/SdlAudioOutput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"

namespace engine {

bool SdlAudioOutput::Open(Engine& engine, std::string& error) {
  if (device_ != 0) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("cannot start SDL audio: ") + SDL_GetError();
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = 44100;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &SdlAudioOutput::Fill;
  want.userdata = this;
  SDL_AudioSpec have{};
  // The rate and channel count may differ from the request, but not the sample format, because
  // Fill writes int16_t.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(
      nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  if (device == 0) {
    error = std::string("no audio device: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  rate_ = have.freq;
  channels_ = have.channels > 0 ? have.channels : 1;
  // The minimum also keeps the buffer from being empty, which would leave Fill's loop making no
  // progress.
  mono_.assign(std::max<int>(have.samples, 256), 0.0f);
  audio_ = &AudioSystem::Install(engine);
  // The device starts paused: SDL's thread reaches the mixer only after the handover.
  audio_->AttachOutput(rate_);
  device_ = device;
  SDL_PauseAudioDevice(device, 0);
  return true;
}

void SdlAudioOutput::Close() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);  // returns once SDL's thread has stopped
  device_ = 0;
  if (audio_) audio_->DetachOutput();
  audio_ = nullptr;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::Fill(void* self, uint8_t* stream, int bytes) {
  auto& out = *static_cast<SdlAudioOutput*>(self);
  auto* samples = reinterpret_cast<int16_t*>(stream);
  const int channels = out.channels_;
  // With two channels a frame takes 4 bytes, so 4096 bytes are 1024 frames.
  int frames = bytes / static_cast<int>(sizeof(int16_t) * channels);
  Mixer& mixer = out.audio_->GetMixer();
  while (frames > 0) {
    const int n = std::min<int>(frames, static_cast<int>(out.mono_.size()));
    mixer.Render(out.mono_.data(), n);
    for (int i = 0; i < n; ++i) {
      // The mixer clamps to -1..1, so the result fits: 1.0 gives 32767 and -1.0 gives -32767.
      const auto v = static_cast<int16_t>(std::lround(out.mono_[i] * 32767.0f));
      for (int c = 0; c < channels; ++c) *samples++ = v;
    }
    frames -= n;
  }
}

}  // namespace engine
