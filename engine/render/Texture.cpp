/*
 * Keeps a picture as packed RGBA bytes and converts them to and from colour channels of 0 to 1.
 * Reads clamp their coordinates and writes refuse bad ones, so no index leaves the buffer.
 * SetPixel, Fill and CopyPixels raise the version whenever they succeed, even if the pixels come
 * out the same.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

#include "engine/asset/AssetDatabase.h"

namespace engine {
namespace {

uint8_t ToByte(float channel) {
  // NaN reads as 0.
  if (!(channel > 0.0f)) return 0;
  // Catches infinity too, so the rounded value fits a byte; 0.5 gives 127.5, which rounds to 128.
  if (channel >= 1.0f) return 255;
  return static_cast<uint8_t>(std::lround(channel * 255.0f));
}

// Fields naming a texture read the picture file itself.
const bool kPictureFiles = [] {
  AssetDatabase::AddFileKind(typeid(Texture), {".png", [](const std::string& path, std::string& error) {
                                                 return std::unique_ptr<DataAsset>(Texture::ReadPng(path, error));
                                               }});
  return true;
}();

}  // namespace

uint64_t Texture::NextSerial() {
  static uint64_t next = 0;
  return ++next;
}

Texture::Texture(int width, int height, Color fill)
    : width_(std::clamp(width, 0, kMaxSide)), height_(std::clamp(height, 0, kMaxSide)) {
  // Sized from the clamped members, not the arguments: a width of -5 leaves an empty buffer.
  bytes_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
  Fill(fill);
}

Color Texture::GetPixel(int x, int y) const {
  // An empty picture has no edge pixel to clamp to.
  if (width_ == 0 || height_ == 0) return Color::Clear();
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  // In a picture 10 wide, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
  const uint8_t* p = bytes_.data() + (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
  constexpr float k = 1.0f / 255.0f;
  return {p[0] * k, p[1] * k, p[2] * k, p[3] * k};
}

bool Texture::SetPixel(int x, int y, Color color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
  uint8_t* p = bytes_.data() + (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
  p[0] = ToByte(color.r);
  p[1] = ToByte(color.g);
  p[2] = ToByte(color.b);
  p[3] = ToByte(color.a);
  ++version_;
  return true;
}

void Texture::Fill(Color color) {
  const uint8_t rgba[4] = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
  for (size_t i = 0; i < bytes_.size(); i += 4) std::copy(rgba, rgba + 4, bytes_.begin() + static_cast<std::ptrdiff_t>(i));
  ++version_;
}

bool Texture::CopyPixels(const Texture& from) {
  if (from.width_ != width_ || from.height_ != height_) return false;
  bytes_ = from.bytes_;
  // The count goes on from this texture's own version; the source's is not taken over.
  ++version_;
  return true;
}

}  // namespace engine
