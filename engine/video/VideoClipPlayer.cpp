/*
 * Runs a clock for one clip and hands out the decoded picture that belongs to it. Play opens the
 * decoder and sets the clock to 0, OnUpdate moves the clock on, and CurrentFrame asks the decoder
 * for the picture at that time. The end of the clip, an error and destruction all go through Stop,
 * which closes the decoder. The serial only ever grows, so a reader can compare it across plays.
 */
#include "engine/video/VideoClipPlayer.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/video/VideoDecoder.h"

namespace engine {
namespace {

const RegisterComponent<VideoClipPlayer> kVideoClipPlayerType{"VideoClipPlayer", [](auto& t) {
  t.Field("clip", &VideoClipPlayer::clip, "The clip played; a new one is taken at the next Play");
  t.Field("isLooping", &VideoClipPlayer::isLooping, "Start over at the end and never end");
  t.Field("onClipEnd", &VideoClipPlayer::onClipEnd, "Called when a clip that does not loop has played to its end");
  t.Method("Play", &VideoClipPlayer::Play);
  t.Method("Stop", &VideoClipPlayer::Stop);
}};

// The same slack as the engine's waits: the sum of float frame deltas may fall just short.
constexpr double kEndSlack = 0.0005;

}  // namespace

VideoClipPlayer::VideoClipPlayer() : decoder_(std::make_unique<VideoDecoder>()) {}

// A clone takes the editor fields and starts stopped.
VideoClipPlayer::VideoClipPlayer(const VideoClipPlayer& other)
    : ComponentOf<VideoClipPlayer>(other),
      clip(other.clip),
      isLooping(other.isLooping),
      onClipEnd(other.onClipEnd),
      decoder_(std::make_unique<VideoDecoder>()) {}

VideoClipPlayer::~VideoClipPlayer() = default;

std::string VideoClipPlayer::ClipLabel() const {
  const VideoClip* c = clip.Get();
  return c ? "\"" + c->file + "\"" : "(none)";
}

void VideoClipPlayer::Play() {
  if (playing_) return;
  playedToEnd_ = false;
  std::string error;
  const VideoClip* c = clip.Get();
  if (!c) {
    error = "no clip is set";
  } else {
    const std::string path = c->FilePath();
    if (path.empty()) {
      error = "the file is not a name under the assets folder";
    } else {
      // The result is not looked at: a filled `error` is the sign of failure here, so Open has to
      // give a reason whenever it fails.
      decoder_->Open(path, error);
    }
  }
  if (!error.empty()) {
    Fail(error);
    return;
  }
  duration_ = decoder_->Duration();
  time_ = 0.0;
  playFrame_ = GetEngine().GetTime().FrameCount();
  shownTime_ = -1.0;
  playing_ = true;
}

void VideoClipPlayer::Stop() {
  playing_ = false;
  time_ = 0.0;
  decoder_->Close();
  // Losing the picture is a change too: the new serial makes readers take the empty frame. With no
  // picture the serial stays, so a second Stop changes nothing.
  if (hasPicture_) {
    hasPicture_ = false;
    ++serial_;
  }
}

void VideoClipPlayer::Fail(const std::string& reason) {
  Log::Error("VideoClipPlayer on \"" + Object().Name() + "\": clip " + ClipLabel() + " cannot be played: " + reason);
  Stop();
}

void VideoClipPlayer::Finish() {
  // Stop comes first and the callback last, so a handler may call Play: `playing_` is already
  // false by then, and the flag that Play clears is not set again afterwards.
  Stop();
  playedToEnd_ = true;
  onClipEnd.Invoke();
}

void VideoClipPlayer::OnUpdate() {
  if (!playing_) return;
  const Time& clock = GetEngine().GetTime();
  // The delta of the frame Play was called in covers time before the clip started.
  if (clock.FrameCount() == playFrame_) return;
  time_ += static_cast<double>(clock.RealDelta());
  if (time_ < duration_ - kEndSlack) return;
  if (isLooping) {
    // Keeps what ran past the end: 2.03 s in a clip of 2 s goes on at 0.03. A time within the
    // slack, such as 1.9997, comes out of fmod unchanged, so the next line takes it to 0.
    time_ = std::fmod(time_, duration_);
    if (time_ > duration_ - kEndSlack) time_ = 0.0;
    return;
  }
  Finish();
}

VideoFrame VideoClipPlayer::CurrentFrame() {
  if (playing_) {
    std::string error;
    if (!decoder_->DecodeUntil(time_, error)) {
      Fail(error);
    } else if (decoder_->PictureTime() != shownTime_ || !hasPicture_) {
      // Reached only for a new picture time or after a stop; while the clock stays on the same
      // picture, the serial stands still and readers keep their copy.
      shownTime_ = decoder_->PictureTime();
      hasPicture_ = true;
      ++serial_;
    }
  }
  VideoFrame frame;
  frame.serial = serial_;
  if (hasPicture_) {
    frame.rgba = decoder_->Pixels().data();
    frame.width = decoder_->Width();
    frame.height = decoder_->Height();
  }
  return frame;
}

void VideoClipPlayer::OnDestroy() { Stop(); }

}  // namespace engine
