#pragma once
// The GL copies of the textures the window draws. A texture is uploaded the first time it is drawn
// and again, once, the first time it is drawn after its pixels changed, however many pixels were
// written in between. Copies of textures that are gone or have not been drawn for a while are
// freed by Sweep. Needs a current GL context for its whole life.

#include <cstdint>
#include <unordered_map>

#include "engine/object/Handle.h"
#include "engine/render/Texture.h"
#include "engine/window/GlTarget.h"

namespace engine {

class TextureCache {
 public:
  TextureCache() = default;
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // Starts a window frame: what is drawn from now on counts as used in it.
  void BeginFrame() { ++frame_; }
  // The GL texture with the texture's current pixels; 0 for a texture without pixels.
  GLuint Get(const Texture& texture);
  // Frees the copies of textures destroyed or not drawn in the last `unusedFrames` frames.
  void Sweep(uint64_t unusedFrames = 120);

  int Uploads() const { return uploads_; }
  int Count() const { return static_cast<int>(entries_.size()); }

 private:
  struct Entry {
    Ref<const Texture> texture;
    GLuint id = 0;
    uint64_t version = 0;
    int width = 0;
    int height = 0;
    uint64_t lastUsed = 0;
  };
  void Upload(const Texture& texture, Entry& entry);

  std::unordered_map<uint64_t, Entry> entries_;  // by texture serial
  uint64_t frame_ = 0;
  int uploads_ = 0;
};

}  // namespace engine
