#include "gameplay_service/VideoPlayerController.h"

#include "engine/log/Log.h"
#include "engine/object/SceneObject.h"
#include "engine/reflect/TypeRegistry.h"

namespace com::orvane::gameplay::service {
namespace {
const engine::RegisterComponent<VideoPlayerController> kVideoPlayerControllerType{
    "VideoPlayerController", [](auto& t) {
      t.Field("OnVideoEnd", &VideoPlayerController::OnVideoEnd, "Called once the object's video has played to its end");
    }};

// Time the player is given to prepare and start before it is watched.
constexpr double kStartGrace = 2.5;
}  // namespace

void VideoPlayerController::OnFirstFrame() { StartRoutine(Playback()); }

engine::FrameRoutine VideoPlayerController::Playback() {
  m_VideoPlayerReference = Object().GetComponent<engine::VideoClipPlayer>();
  if (!m_VideoPlayerReference) {
    // Nothing played, so nothing has finished: the end event is not called.
    engine::Log::Error("VideoPlayerController on \"" + Object().Name() + "\": the object has no video player");
    co_return;
  }
  m_VideoPlayerReference->Play();
  co_await engine::WaitSeconds{kStartGrace};
  // A player destroyed meanwhile reads as empty: it no longer plays.
  while (m_VideoPlayerReference && m_VideoPlayerReference->IsPlaying()) co_await engine::EndOfFrame{};
  OnVideoEnd.Invoke();
}

}  // namespace com::orvane::gameplay::service
