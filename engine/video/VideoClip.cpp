/*
 * Registers the clip asset with its one field and joins that field to the asset root, giving an
 * empty path for a name the asset database does not accept.
 */
#include "engine/video/VideoClip.h"

#include "engine/asset/AssetDatabase.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace {
const RegisterAsset<VideoClip> kVideoClipType{"VideoClip", [](auto& t) {
  t.Field("file", &VideoClip::file, "Path of the video file relative to the assets folder (\"video/DemoAd.mp4\")");
}};
}  // namespace

std::string VideoClip::FilePath() const {
  if (!AssetDatabase::IsAssetName(file)) return {};
  std::string path = AssetDatabase::Instance().Root();
  // Added only when missing: the roots "assets" and "assets/" both give "assets/video/DemoAd.mp4".
  if (!path.empty() && path.back() != '/') path += '/';
  return path + file;
}

}  // namespace engine
