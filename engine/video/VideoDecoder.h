#pragma once
// Reads a clip file with libavformat and decodes its video stream with libavcodec into RGBA pixels
// (libswscale converts). Opening reads only the container's header: the duration and picture size
// are known without decoding a picture, so a run that never shows the clip decodes nothing.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class VideoDecoder {
 public:
  VideoDecoder();
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  // Opens the file and finds its video stream and a decoder for it. False with the reason in
  // `error` when the file is missing, not a clip, has no video or no known length.
  bool Open(const std::string& path, std::string& error);
  void Close();
  bool IsOpen() const;

  // Seconds; 0 when closed.
  double Duration() const;
  int Width() const;
  int Height() const;

  // Decodes forward until the buffer holds the picture shown at `seconds` from the start (the last
  // one whose time is not after it; the first one for times before it). A time before the picture
  // in the buffer starts again from the beginning. False with the reason in `error` when the data
  // does not decode. Past the last picture the buffer keeps it.
  bool DecodeUntil(double seconds, std::string& error);

  // Rows top to bottom, 4 bytes a pixel; empty until a picture was decoded.
  const std::vector<uint8_t>& Pixels() const;
  // Time of the picture in the buffer, negative before the first.
  double PictureTime() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace engine
