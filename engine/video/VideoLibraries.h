#pragma once
// The video libraries (libavformat, libavcodec, libswscale, libavutil), opened when the first clip
// is opened rather than when the program starts: with what they pull in they are over a hundred
// shared libraries and most of the runner's start-up, and a run that shows no clip never needs them.
// The decoder calls them through the table below.

#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

namespace engine::video_libraries {

// One entry per library function the decoder uses, of the function's own type.
struct Functions {
#define BOXING_VIDEO_FUNCTION(name) decltype(&::name) name = nullptr;
#include "engine/video/VideoFunctions.inc"
#undef BOXING_VIDEO_FUNCTION
};

// The functions, once the libraries are open; null, with the reason in `error`, when a library or
// one of its functions cannot be found (the answer is kept: later calls give the same). Main
// thread only.
const Functions* Get(std::string& error);

}  // namespace engine::video_libraries
