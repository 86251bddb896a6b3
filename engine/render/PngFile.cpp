// Texture::ReadPng over stb_image. The decoder is compiled into this file alone, with internal
// linkage, so it cannot clash with the copy in the system's stb library.

#include <cstring>

#include "engine/render/Texture.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include "engine/asset/JsonFile.h"

namespace engine {

std::unique_ptr<Texture> Texture::ReadPng(const std::string& path, std::string& error) {
  std::string data;
  if (!ReadTextFile(path, data)) {
    error = "no file " + path;
    return nullptr;
  }
  int w = 0, h = 0, channels = 0;
  const auto* bytes = reinterpret_cast<const stbi_uc*>(data.data());
  if (!stbi_info_from_memory(bytes, static_cast<int>(data.size()), &w, &h, &channels)) {
    error = path + ": not a PNG picture (" + stbi_failure_reason() + ")";
    return nullptr;
  }
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
    error = path + ": " + std::to_string(w) + " x " + std::to_string(h) + " pixels is larger than " +
            std::to_string(kMaxSide) + " on a side";
    return nullptr;
  }
  stbi_uc* pixels = stbi_load_from_memory(bytes, static_cast<int>(data.size()), &w, &h, &channels, 4);
  if (!pixels) {
    error = path + ": cannot be decoded (" + stbi_failure_reason() + ")";
    return nullptr;
  }
  auto texture = std::make_unique<Texture>(w, h);
  // The file's rows run from the top; ours from the bottom.
  const size_t row = static_cast<size_t>(w) * 4;
  for (int y = 0; y < h; ++y) {
    std::memcpy(texture->bytes_.data() + static_cast<size_t>(h - 1 - y) * row, pixels + static_cast<size_t>(y) * row, row);
  }
  stbi_image_free(pixels);
  return texture;
}

}  // namespace engine
