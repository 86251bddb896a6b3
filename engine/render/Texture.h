#pragma once
// A picture of RGBA pixels kept in memory, loaded from a PNG under assets/ ("textures/ring" is
// assets/textures/ring.png) or made in code. Pixel (0, 0) is the bottom-left corner, as texture
// coordinates run. Reads and writes never leave the picture: a read past an edge gives the nearest
// edge pixel, a write past an edge changes nothing. Every change bumps Version(); the window's
// renderer uploads a changed texture once, the next time it draws it, and a headless run never
// uploads at all.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/reflect/DataAsset.h"

namespace engine {

class Texture final : public DataAsset {
 public:
  // Pictures larger than this on a side are refused when loading.
  static constexpr int kMaxSide = 8192;

  Texture() = default;
  // width x height pixels of one colour (sizes below 0 count as 0, above kMaxSide as kMaxSide).
  Texture(int width, int height, Color fill = Color::Clear());

  // The PNG file's pixels; null with the reason in `error` when it cannot be read.
  static std::unique_ptr<Texture> ReadPng(const std::string& path, std::string& error);

  int Width() const { return width_; }
  int Height() const { return height_; }

  Color GetPixel(int x, int y) const;
  // False (and nothing written) outside the picture.
  bool SetPixel(int x, int y, Color color);
  void Fill(Color color);
  // Takes every pixel of a picture of the same size; false (nothing changed) for another size.
  bool CopyPixels(const Texture& from);

  // RGBA bytes, the bottom row first.
  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  // Changes with every change of the pixels.
  uint64_t Version() const { return version_; }
  // Unique for the process: tells this texture from one made later at the same address.
  uint64_t Serial() const { return serial_; }

 private:
  static uint64_t NextSerial();

  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> bytes_;
  uint64_t version_ = 1;
  uint64_t serial_ = NextSerial();
};

}  // namespace engine
