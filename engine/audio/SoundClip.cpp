/*
 * Holds a clip's samples behind a shared pointer, either handed over by FromSamples or read from
 * the WAV file on the first LoadAudioData. Until then the length is 0.
 */
#include "engine/audio/SoundClip.h"

#include "engine/asset/AssetDatabase.h"
#include "engine/audio/WavFile.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

namespace {
// Registered during static initialisation; the empty lambda adds no fields.
const RegisterAsset<SoundClip> kSoundClipType{"SoundClip", [](auto&) {}};
}  // namespace

std::unique_ptr<SoundClip> SoundClip::FromSamples(std::string name, int rate, std::vector<float> samples) {
  auto clip = std::make_unique<SoundClip>();
  clip->codeName_ = std::move(name);
  auto data = std::make_shared<SampleData>();
  data->rate = rate > 0 ? rate : 22050;
  data->samples = std::move(samples);
  clip->data_ = std::move(data);
  return clip;
}

std::string SoundClip::Name() const {
  if (!codeName_.empty()) return codeName_;
  const std::string& asset = AssetName();
  const size_t slash = asset.rfind('/');
  return slash == std::string::npos ? asset : asset.substr(slash + 1);
}

float SoundClip::Length() const { return data_ ? static_cast<float>(data_->Seconds()) : 0.0f; }

std::string SoundClip::WavPath() const {
  std::string path = AssetDatabase::Instance().PathOf(AssetName());
  path.replace(path.size() - 5, 5, ".wav");  // PathOf ends in ".json"
  return path;
}

bool SoundClip::LoadAudioData() {
  if (data_) return true;
  // A failure is remembered, so playing a broken clip again neither rereads the file nor logs
  // again. A clip without an asset name has no file to look for.
  if (loadFailed_ || AssetName().empty()) return false;
  auto data = std::make_shared<SampleData>();
  std::string error;
  if (!ReadWavFile(WavPath(), *data, error)) {
    loadFailed_ = true;
    Log::Error("Sound clip '" + AssetName() + "' has no sound: " + error);
    return false;
  }
  // Set only after a complete read, so IsLoaded is never true for a half-filled clip.
  data_ = std::move(data);
  return true;
}

}  // namespace engine
