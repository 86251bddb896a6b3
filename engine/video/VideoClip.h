#pragma once
// A video clip asset: names a clip file under the assets folder, e.g. assets/video/DemoAd.json
// holds {"type": "VideoClip", "fields": {"file": "video/DemoAd.mp4"}}.

#include <string>

#include "engine/reflect/DataAsset.h"

namespace engine {

class VideoClip final : public DataAsset {
 public:
  // Path of the clip file relative to the assets folder.
  std::string file;

  // The file's path under the shared asset database's folder; empty when `file` is not a plain
  // relative name (absolute, or with "..": a clip cannot point outside the assets).
  std::string FilePath() const;
};

}  // namespace engine
