/*
 * Keeps one GL texture per engine texture, keyed by serial, and compares versions to decide when
 * to upload again. BeginFrame advances the counter that Get stamps on an entry and Sweep measures
 * age against, so ages are right only if it runs once per frame.
 */
#include "engine/window/TextureCache.h"

namespace engine {

TextureCache::~TextureCache() {
  for (auto& [serial, entry] : entries_) glDeleteTextures(1, &entry.id);
}

GLuint TextureCache::Get(const Texture& texture) {
  if (texture.Width() == 0 || texture.Height() == 0) return 0;
  // A new serial gets a default entry whose id of 0 forces the first upload, whatever the version.
  Entry& entry = entries_[texture.Serial()];
  entry.lastUsed = frame_;
  if (entry.id == 0 || entry.version != texture.Version()) Upload(texture, entry);
  return entry.id;
}

void TextureCache::Upload(const Texture& texture, Entry& entry) {
  if (entry.id == 0) {
    glGenTextures(1, &entry.id);
    glBindTexture(GL_TEXTURE_2D, entry.id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    entry.texture = &texture;
  } else {
    glBindTexture(GL_TEXTURE_2D, entry.id);
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // An entry starts at 0 by 0 and Get turns empty textures away, so the first upload allocates
  // storage. Later uploads of the same size reuse it.
  if (entry.width != texture.Width() || entry.height != texture.Height()) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.Width(), texture.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture.Bytes().data());
    entry.width = texture.Width();
    entry.height = texture.Height();
  } else {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture.Width(), texture.Height(), GL_RGBA, GL_UNSIGNED_BYTE,
                    texture.Bytes().data());
  }
  // Minification reads the smaller levels, which would still show the old pixels.
  glGenerateMipmap(GL_TEXTURE_2D);
  // Get may therefore change the binding, so callers bind the returned id afterwards.
  glBindTexture(GL_TEXTURE_2D, 0);
  entry.version = texture.Version();
  ++uploads_;
}

void TextureCache::Sweep(uint64_t unusedFrames) {
  for (auto it = entries_.begin(); it != entries_.end();) {
    Entry& e = it->second;
    // With a limit of 120, an entry last used in frame 80 survives a sweep in frame 200 and is
    // freed in frame 201.
    if (!e.texture.Get() || frame_ - e.lastUsed > unusedFrames) {
      glDeleteTextures(1, &e.id);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
