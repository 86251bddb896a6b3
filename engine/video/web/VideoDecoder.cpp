// The web build's decoder: there are no video libraries in the browser's module, so every clip
// reports itself unavailable and the player logs that once, as it does for any clip that cannot open.

#include "engine/video/VideoDecoder.h"

namespace engine {

struct VideoDecoder::State {};

VideoDecoder::VideoDecoder() : state_(std::make_unique<State>()) {}
VideoDecoder::~VideoDecoder() = default;

bool VideoDecoder::Open(const std::string& path, std::string& error) {
  error = path.empty() ? "no file" : "video playback is unavailable: the web build has no video libraries";
  return false;
}

void VideoDecoder::Close() {}
bool VideoDecoder::IsOpen() const { return false; }
double VideoDecoder::Duration() const { return 0.0; }
int VideoDecoder::Width() const { return 0; }
int VideoDecoder::Height() const { return 0; }

bool VideoDecoder::DecodeUntil(double, std::string& error) {
  error = "no clip is open";
  return false;
}

const std::vector<uint8_t>& VideoDecoder::Pixels() const {
  static const std::vector<uint8_t> none;
  return none;
}

double VideoDecoder::PictureTime() const { return -1.0; }

}  // namespace engine
