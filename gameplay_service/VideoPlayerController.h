#pragma once
// Plays the video of its own scene object once, from the first frame, and calls `OnVideoEnd` when
// it has finished. The clip and the player's settings belong to the object's video player.

#include "engine/callback/EventList.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/routine/FrameRoutine.h"
#include "engine/video/VideoClipPlayer.h"

namespace com::orvane::gameplay::service {

class VideoPlayerController final : public engine::ComponentOf<VideoPlayerController> {
 public:
  engine::EventList<> OnVideoEnd;

  void OnFirstFrame() override;

 private:
  engine::FrameRoutine Playback();

  engine::Ref<engine::VideoClipPlayer> m_VideoPlayerReference;
};

}  // namespace com::orvane::gameplay::service
