/*
 * Carries a player's picture to the image on the same object. Refresh finds the image and the
 * player, asks for the current frame and, when its serial is new, has Show copy it into the
 * texture or switch the image off. The image only points at the sprite, which this component owns
 * together with the texture.
 */
#include "engine/video/VideoScreen.h"

#include "engine/object/SceneObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/UIImage.h"

namespace engine {
namespace {

const RegisterComponent<VideoScreen> kVideoScreenType{"VideoScreen", [](auto& t) {
  t.Field("player", &VideoScreen::player, "The video player shown; none: the one on this object");
}};

constexpr float kByte = 1.0f / 255.0f;

}  // namespace

VideoClipPlayer* VideoScreen::Source() const {
  if (VideoClipPlayer* p = player.Get()) return p;
  return Object().GetComponent<VideoClipPlayer>();
}

void VideoScreen::Refresh() {
  UIImage* image = Object().GetComponent<UIImage>();
  VideoClipPlayer* source = Source();
  // Leaving before CurrentFrame means that a screen without an image makes the player decode
  // nothing.
  if (!image || !source) return;
  // A stopped player decodes nothing when asked.
  const VideoFrame frame = source->CurrentFrame();
  // A player that has shown nothing yet has serial 0, the same as `shownSerial_` at the start;
  // without the flag the first call would return here and leave the image on.
  if (shownOnce_ && frame.serial == shownSerial_) return;
  shownOnce_ = true;
  shownSerial_ = frame.serial;
  Show(frame, *image);
}

void VideoScreen::Show(const VideoFrame& frame, UIImage& image) {
  if (!frame.rgba || frame.width <= 0 || frame.height <= 0) {
    // Only this component's own sprite is taken off; one that something else has set stays.
    if (image.sprite.Get() == sprite_.get()) image.sprite = nullptr;
    image.SetEnabled(false);
    return;
  }
  // The sprite is made from the texture, so the two are replaced together when the picture size
  // changes.
  if (!texture_ || texture_->Width() != frame.width || texture_->Height() != frame.height) {
    texture_ = std::make_unique<Texture>(frame.width, frame.height);
    sprite_ = Sprite::WholeOf(*texture_);
  }
  // The frame's rows run from the top, the texture's from the bottom.
  for (int y = 0; y < frame.height; ++y) {
    // In a picture 4 rows high, texture row 0 reads frame row 3 and row 3 reads row 0.
    const uint8_t* row = frame.rgba + static_cast<size_t>(frame.height - 1 - y) * static_cast<size_t>(frame.width) * 4;
    for (int x = 0; x < frame.width; ++x) {
      const uint8_t* p = row + static_cast<size_t>(x) * 4;
      texture_->SetPixel(x, y, {p[0] * kByte, p[1] * kByte, p[2] * kByte, p[3] * kByte});
    }
  }
  ++copies_;
  image.sprite = sprite_.get();
  image.SetEnabled(true);
}

void VideoScreen::OnDisable() {
  // The next enable shows the player's picture as it is then.
  shownOnce_ = false;
}

}  // namespace engine
