/*
 * Sums the playing voices into a mono block. Send queues a command; the next Render drains the
 * queue through Apply, clears the block, and has MixVoice add each playing voice before the sum is
 * clamped. The voices are the rendering side's working state; Publish reports each as one packed
 * word, which Status unpacks.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool Mixer::Send(const MixerCommand& command) {
  // Apply indexes voices_ without a check, so an out-of-range voice has to be refused here.
  if (command.voice >= kVoiceCount) return false;
  if (!queue_.Push(command)) return false;
  ++sent_;
  return true;
}

VoiceStatus Mixer::Status(int voice) const {
  VoiceStatus s;
  if (voice < 0 || voice >= kVoiceCount) return s;
  const uint64_t word = status_[voice].load(std::memory_order_acquire);
  s.generation = static_cast<uint32_t>(word >> 32);
  s.playing = (word >> 31) & 1u;
  s.position = static_cast<uint32_t>(word & 0x7FFFFFFFu);
  return s;
}

void Mixer::SetOutputRate(int rate) {
  if (rate <= 0 || rate == outputRate_) return;
  outputRate_ = rate;
  for (Voice& v : voices_) {
    // A 22050 Hz clip on a 44100 Hz output steps 0.5. The position counts clip samples, so it
    // stays valid when the rate changes.
    if (v.playing && v.data) v.step = static_cast<double>(v.data->rate) / outputRate_;
  }
}

void Mixer::Publish(int voice) {
  const Voice& v = voices_[voice];
  // Capped to 31 bits, or a long position would spill into the playing bit.
  const uint64_t position = std::min<uint64_t>(static_cast<uint64_t>(v.position), 0x7FFFFFFFu);
  const uint64_t word = (static_cast<uint64_t>(v.generation) << 32) | (v.playing ? (1ull << 31) : 0) | position;
  status_[voice].store(word, std::memory_order_release);
}

void Mixer::Apply(const MixerCommand& c) {
  Voice& v = voices_[c.voice];
  switch (c.kind) {
    case MixerCommand::Play:
      v.data = c.data;
      v.position = 0.0;
      v.step = c.data ? static_cast<double>(c.data->rate) / outputRate_ : 1.0;
      v.volume = c.volume;
      v.loop = c.loop;
      v.generation = c.generation;
      // MixVoice relies on this: it reads data unchecked, and a looping clip of no samples would
      // take fmod by zero.
      v.playing = c.data && !c.data->samples.empty();
      break;
    case MixerCommand::Stop:
      v.playing = false;
      v.data = nullptr;
      v.position = 0.0;
      v.generation = c.generation;
      break;
    case MixerCommand::SetVolume: v.volume = c.volume; break;
    case MixerCommand::SetLoop: v.loop = c.loop; break;
  }
  Publish(c.voice);
}

void Mixer::MixVoice(Voice& v, float* out, int frames, float gain) {
  const std::vector<float>& s = v.data->samples;
  const double count = static_cast<double>(s.size());
  const float g = v.volume * gain;
  for (int i = 0; i < frames; ++i) {
    if (v.position >= count) {
      if (!v.loop) {
        v.playing = false;
        v.position = count;
        v.data = nullptr;  // nothing reads it once the voice has ended
        return;
      }
      // Keeps the overshoot so the loop stays in time: position 100.5 in a clip of 100 samples
      // resumes at 0.5.
      v.position = std::fmod(v.position, count);
    }
    // Linear interpolation between neighbours; the last sample of a loop leads back to the first.
    const size_t k = static_cast<size_t>(v.position);
    const float frac = static_cast<float>(v.position - static_cast<double>(k));
    const float a = s[k];
    const float b = k + 1 < s.size() ? s[k + 1] : (v.loop ? s[0] : 0.0f);
    out[i] += (a + (b - a) * frac) * g;
    v.position += v.step;
  }
  // A one-shot whose last sample went out has ended now, not a block later.
  if (!v.loop && v.position >= count) {
    v.playing = false;
    v.position = count;
    v.data = nullptr;
  }
}

void Mixer::Render(float* out, int frames) {
  MixerCommand c;
  while (queue_.Pop(c)) {
    Apply(c);
    // Counted after Apply, so once ConsumedCount covers a command its voice has already taken it
    // and published the result.
    consumed_.fetch_add(1, std::memory_order_release);
  }
  std::fill(out, out + frames, 0.0f);
  // The commands were applied above, so a Stop sent during a pause still takes effect.
  if (paused_.load(std::memory_order_relaxed)) return;
  const float gain = masterGain_.load(std::memory_order_relaxed);
  for (int i = 0; i < kVoiceCount; ++i) {
    Voice& v = voices_[i];
    if (!v.playing) continue;
    MixVoice(v, out, frames, gain);
    Publish(i);
  }
  for (int i = 0; i < frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace engine
