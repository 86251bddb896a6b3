#pragma once
// Plays a video clip on its scene object. Playback time runs on the real frame delta from the frame
// after Play, to the clip's length read from its file; a looping clip starts over and never ends,
// any other stops at its end and calls `onClipEnd`.
//
// Pictures are decoded when read: whatever draws the clip (a texture in the window) calls
// CurrentFrame() each frame and uploads the pixels when the serial has changed. A run that draws
// nothing (headless) decodes nothing; it only reads the clip's length when playing starts.
//
// A clip that does not open (on Play) or does not decode (when read) writes one error line, and
// the player stops.

#include <cstdint>
#include <memory>

#include "engine/callback/EventList.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/video/VideoClip.h"

namespace engine {

class VideoDecoder;

// The picture at the playback time. Pixels are RGBA, rows top to bottom; null when there is none.
// Valid until the player is next used.
struct VideoFrame {
  const uint8_t* rgba = nullptr;
  int width = 0;
  int height = 0;
  uint64_t serial = 0;  // changes whenever the pixels do
};

class VideoClipPlayer final : public ComponentOf<VideoClipPlayer> {
 public:
  // Editor fields. A new clip is taken at the next Play.
  Ref<VideoClip> clip;
  bool isLooping = false;
  EventList<> onClipEnd;  // a clip that does not loop has played to its end

  VideoClipPlayer();
  VideoClipPlayer(const VideoClipPlayer& other);
  ~VideoClipPlayer() override;

  // Starts the clip from the beginning; does nothing while playing.
  void Play();
  // Stops and rewinds; the picture is dropped.
  void Stop();
  bool IsPlaying() const { return playing_; }
  // Seconds into the clip; 0 when not playing.
  double PlaybackTime() const { return time_; }
  // The clip's length in seconds, known once playing started; 0 before.
  double ClipDuration() const { return duration_; }
  // The clip played to its end since the last Play (a clip that failed or was stopped did not).
  bool PlayedToEnd() const { return playedToEnd_; }

  VideoFrame CurrentFrame();
  uint64_t FrameSerial() const { return serial_; }

  void OnUpdate() override;
  void OnDestroy() override;

 private:
  void Finish();
  void Fail(const std::string& reason);
  std::string ClipLabel() const;

  std::unique_ptr<VideoDecoder> decoder_;
  double time_ = 0.0;
  double duration_ = 0.0;
  uint64_t playFrame_ = 0;  // the frame in which Play was called: time runs from the next one
  uint64_t serial_ = 0;
  double shownTime_ = -1.0;  // picture time of the pixels last handed out
  bool playing_ = false;
  bool hasPicture_ = false;
  bool playedToEnd_ = false;
};

}  // namespace engine
