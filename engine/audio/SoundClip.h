#pragma once
// A sound asset: assets/sounds/Punch.json ({"type": "SoundClip"}) names the clip "Punch", whose
// samples are the WAV file beside it (sounds/Punch.wav). The samples are read by LoadAudioData(),
// or on the first play; a clip made in code carries its samples from the start.

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/SampleData.h"
#include "engine/reflect/DataAsset.h"

namespace engine {

class SoundClip final : public DataAsset {
 public:
  // A clip of these samples, named `name` (tests, generated sounds).
  static std::unique_ptr<SoundClip> FromSamples(std::string name, int rate, std::vector<float> samples);

  // The last part of the asset name ("sounds/Punch" is "Punch"), or the name given in code.
  std::string Name() const;
  // Seconds of sound; 0 until the samples are loaded.
  float Length() const;
  int Frequency() const { return data_ ? data_->rate : 0; }
  int SampleCount() const { return data_ ? static_cast<int>(data_->samples.size()) : 0; }

  // Reads the WAV file beside the asset file, once. A file that is missing or does not read is
  // logged once and the clip stays silent. True when samples are there.
  bool LoadAudioData();
  bool IsLoaded() const { return data_ != nullptr; }
  // The WAV file the samples come from (under the shared asset database's folder).
  std::string WavPath() const;

  // Shared with the mixer while it plays.
  const std::shared_ptr<const SampleData>& Samples() const { return data_; }

 private:
  std::string codeName_;
  std::shared_ptr<const SampleData> data_;
  bool loadFailed_ = false;
};

}  // namespace engine
