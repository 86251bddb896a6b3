#pragma once
// Shows a video player's picture on the UI image of its own object: the player's current RGBA
// frame is written into a texture of this component, which the image draws as its sprite. The
// pixels are copied only when the player's frame serial has changed, and only in frames a window
// draws (the overlay hook): a headless run decodes nothing. Without a picture (the player stopped,
// or not started) the image is switched off, so what is behind it shows; with one it is switched
// on again. The image's colour tints the picture: leave it white.

#include <cstdint>
#include <memory>

#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/video/VideoClipPlayer.h"

namespace engine {

class UIImage;

class VideoScreen final : public ComponentOf<VideoScreen> {
 public:
  // Editor field: the player shown; none shows the one on this object.
  Ref<VideoClipPlayer> player;

  VideoScreen() = default;
  // A clone shows the same player but makes its own picture.
  VideoScreen(const VideoScreen& other) : ComponentOf<VideoScreen>(other), player(other.player) {}

  // Copies the player's picture into the texture when it changed. The window calls it through the
  // overlay hook; tests may call it directly.
  void Refresh();

  // The picture shown so far; null before the first one.
  const Texture* Picture() const { return texture_.get(); }
  // How many times pixels were copied in.
  uint64_t Copies() const { return copies_; }

  void OnOverlay() override { Refresh(); }
  void OnDisable() override;

 private:
  VideoClipPlayer* Source() const;
  void Show(const VideoFrame& frame, UIImage& image);

  std::unique_ptr<Texture> texture_;
  std::unique_ptr<Sprite> sprite_;
  uint64_t shownSerial_ = 0;
  uint64_t copies_ = 0;
  bool shownOnce_ = false;
};

}  // namespace engine
