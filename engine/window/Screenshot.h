#pragma once
// Screenshots of the window: the back buffer read after a frame is drawn (before it is shown) and
// saved as a PNG.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // RGBA, the top row first

  const uint8_t* At(int x, int y) const { return pixels.data() + (static_cast<size_t>(y) * width + x) * 4; }
};

// The current GL context's back buffer (width x height from the bottom left), top row first.
RgbaImage ReadBackBuffer(int width, int height);

// Writes the image as a PNG, creating the folder if needed. False with a message on failure.
bool SavePng(const RgbaImage& image, const std::filesystem::path& path, std::string& error);

}  // namespace engine
