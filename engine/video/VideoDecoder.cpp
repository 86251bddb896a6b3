/*
 * Turns a clip file into one RGBA picture at a time, all of it held in State. Open finds the
 * stream, its codec and its length; DecodeUntil then sets up the decoder when first needed, pulls
 * frames through ReceiveFrame, and converts the last one that is due. A frame that comes too early
 * waits in `pending` for a later call. Asking for an earlier time seeks back to the start and
 * decodes forward again. Every library call goes through the function table, which has to be
 * fetched before anything else is made.
 */
#include "engine/video/VideoDecoder.h"

#include "engine/video/VideoLibraries.h"

namespace engine {
namespace {

using video_libraries::Functions;

// The library's text for an error code; the buffer has the size the library's headers set for such
// texts.
std::string Describe(const Functions& lib, int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  lib.av_strerror(code, text, sizeof(text));
  return text;
}

}  // namespace

// Owns the format, the codec context, the packet, both frames and the scaler. `stream` points into
// `format` and `codec` into the library's own tables, so neither is freed by itself.
struct VideoDecoder::State {
  const Functions* lib = nullptr;  // once a clip was opened
  AVFormatContext* format = nullptr;
  AVStream* stream = nullptr;
  const AVCodec* codec = nullptr;
  AVCodecContext* context = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* pending = nullptr;  // decoded, not shown yet: its time is after the last one asked for
  AVFrame* latest = nullptr;   // the newest picture due, converted once a call has found it
  SwsContext* scaler = nullptr;
  bool havePending = false;
  bool inputEnded = false;  // the file is read to its end and the decoder told so
  // In units of the stream's time base; subtracted from each timestamp so that the clip's times
  // count from 0.
  int64_t startTimestamp = 0;
  double timeBase = 0.0;
  double duration = 0.0;
  double pictureTime = -1.0;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;

  ~State() { Release(); }

  void Release() {
    if (lib) {  // without the libraries nothing was made
      lib->sws_freeContext(scaler);
      lib->av_frame_free(&pending);
      lib->av_frame_free(&latest);
      lib->av_packet_free(&packet);
      lib->avcodec_free_context(&context);
      lib->avformat_close_input(&format);
    }
    // The calls above that take an address set the pointer to null themselves, which IsOpen relies
    // on for `format`. sws_freeContext takes the pointer by value, so the scaler is cleared by
    // hand. `lib` is kept for the next Open.
    scaler = nullptr;
    stream = nullptr;
    codec = nullptr;
    havePending = false;
    inputEnded = false;
    duration = 0.0;
    pictureTime = -1.0;
    width = height = 0;
    pixels.clear();
  }

  // Seconds: the stream's own length, else the file's; 0 when neither is known.
  double LengthOf(const AVStream* st) const {
    // Counted in the stream's time base: 1500 units of 1/500 s are 3 s. The file's own length
    // below is in AV_TIME_BASE units, where 3000000 is the same 3 s.
    if (st->duration != AV_NOPTS_VALUE && st->duration > 0) return static_cast<double>(st->duration) * av_q2d(st->time_base);
    if (format->duration != AV_NOPTS_VALUE && format->duration > 0) return static_cast<double>(format->duration) / AV_TIME_BASE;
    return 0.0;
  }

  // With a time base of 1/1000 and a start of 500, the timestamp 540 gives 0.04 s. A frame with no
  // timestamp at all takes the time of the picture in the buffer, or 0 before the first, so it
  // counts as due at once.
  double TimeOf(const AVFrame* frame) const {
    int64_t ts = frame->best_effort_timestamp;
    if (ts == AV_NOPTS_VALUE) ts = frame->pts;
    if (ts == AV_NOPTS_VALUE) return pictureTime < 0.0 ? 0.0 : pictureTime;
    return static_cast<double>(ts - startTimestamp) * timeBase;
  }

  // The decoder is set up on the first picture asked for, not on open.
  bool EnsureDecoder(std::string& error) {
    if (context) return true;
    context = lib->avcodec_alloc_context3(codec);
    packet = lib->av_packet_alloc();
    pending = lib->av_frame_alloc();
    latest = lib->av_frame_alloc();
    if (!context || !packet || !pending || !latest) {
      error = "out of memory";
      return false;
    }
    // The stream's parameters must be in the context before it is opened, as the codec reads its
    // setup from them. The open is skipped when the copy fails, so `r` keeps the first error.
    int r = lib->avcodec_parameters_to_context(context, stream->codecpar);
    if (r >= 0) r = lib->avcodec_open2(context, codec, nullptr);
    if (r < 0) {
      error = "the decoder does not start: " + Describe(*lib, r);
      lib->avcodec_free_context(&context);
      return false;
    }
    return true;
  }

  // 1: a frame in `frame`; 0: the stream has ended; -1: a decoding error, in `error`.
  int ReceiveFrame(AVFrame* frame, std::string& error) {
    // Asks the decoder first and feeds it a packet only when it wants more input. One packet need
    // not give one picture, so the loop goes on until a frame, the end or an error comes out.
    for (;;) {
      int r = lib->avcodec_receive_frame(context, frame);
      if (r == 0) return 1;
      if (r == AVERROR_EOF) return 0;
      if (r != AVERROR(EAGAIN)) {
        error = "a picture does not decode: " + Describe(*lib, r);
        return -1;
      }
      if (inputEnded) return 0;
      r = lib->av_read_frame(format, packet);
      if (r == AVERROR_EOF) {
        inputEnded = true;
        lib->avcodec_send_packet(context, nullptr);  // drain the pictures the decoder still holds
        continue;
      }
      if (r < 0) {
        error = "the file does not read: " + Describe(*lib, r);
        return -1;
      }
      if (packet->stream_index != stream->index) {
        lib->av_packet_unref(packet);
        continue;
      }
      r = lib->avcodec_send_packet(context, packet);
      // The decoder holds its own reference to the data it needs; without this each packet read
      // would leak.
      lib->av_packet_unref(packet);
      if (r < 0 && r != AVERROR(EAGAIN)) {
        error = "a picture does not decode: " + Describe(*lib, r);
        return -1;
      }
    }
  }

  bool Rewind(std::string& error) {
    const int r = lib->av_seek_frame(format, stream->index, startTimestamp, AVSEEK_FLAG_BACKWARD);
    if (r < 0) {
      error = "the clip does not rewind: " + Describe(*lib, r);
      return false;
    }
    // Drops the pictures of the old position and ends the draining state; after the end of the
    // file the decoder would otherwise take no more packets.
    lib->avcodec_flush_buffers(context);
    lib->av_frame_unref(pending);
    havePending = false;
    inputEnded = false;
    pictureTime = -1.0;
    return true;
  }

  bool Convert(std::string& error) {
    const int w = latest->width;
    const int h = latest->height;
    // Source and target sizes are equal, so only the pixel format changes. The context is reused
    // while size and format stay the same and replaced when they differ.
    scaler = lib->sws_getCachedContext(scaler, w, h, static_cast<AVPixelFormat>(latest->format), w, h, AV_PIX_FMT_RGBA,
                                  SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!scaler) {
      error = "the picture format cannot be converted";
      return false;
    }
    width = w;
    height = h;
    pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4u);  // sized once per picture size
    uint8_t* planes[4] = {pixels.data(), nullptr, nullptr, nullptr};
    int strides[4] = {w * 4, 0, 0, 0};
    lib->sws_scale(scaler, latest->data, latest->linesize, 0, h, planes, strides);
    return true;
  }
};

VideoDecoder::VideoDecoder() : state_(std::make_unique<State>()) {}
VideoDecoder::~VideoDecoder() = default;

bool VideoDecoder::Open(const std::string& path, std::string& error) {
  Close();
  State& s = *state_;
  if (path.empty()) {
    error = "no file";
    return false;
  }
  if (!s.lib) {
    std::string why;
    s.lib = video_libraries::Get(why);
    if (!s.lib) {
      error = "video playback is unavailable: " + why;
      return false;
    }
  }
  int r = s.lib->avformat_open_input(&s.format, path.c_str(), nullptr, nullptr);
  if (r < 0) {
    error = Describe(*s.lib, r);
    return false;
  }
  r = s.lib->av_find_best_stream(s.format, AVMEDIA_TYPE_VIDEO, -1, -1, &s.codec, 0);
  // `r` is the stream's index, or negative when none was found; it must be tested before it is
  // used as an index.
  if (r < 0 || s.LengthOf(s.format->streams[r]) <= 0.0) {
    // Containers without a full header (streams or length found only by reading): probe them. This
    // may decode a few pictures; clips in containers with a header (ours) never need it.
    if (s.lib->avformat_find_stream_info(s.format, nullptr) >= 0) {
      r = s.lib->av_find_best_stream(s.format, AVMEDIA_TYPE_VIDEO, -1, -1, &s.codec, 0);
    }
  }
  if (r < 0) {
    error = r == AVERROR_DECODER_NOT_FOUND ? "no decoder for its video" : "no video in the file";
    Close();
    return false;
  }
  s.stream = s.format->streams[r];
  s.timeBase = av_q2d(s.stream->time_base);
  s.startTimestamp = s.stream->start_time == AV_NOPTS_VALUE ? 0 : s.stream->start_time;
  s.duration = s.LengthOf(s.stream);
  if (s.duration <= 0.0) {
    error = "the clip has no known length";
    Close();
    return false;
  }
  // The size the container states, there before any decoding; Convert replaces it with the size of
  // the decoded picture.
  s.width = s.stream->codecpar->width;
  s.height = s.stream->codecpar->height;
  return true;
}

void VideoDecoder::Close() { state_->Release(); }
bool VideoDecoder::IsOpen() const { return state_->format != nullptr; }
double VideoDecoder::Duration() const { return state_->duration; }
int VideoDecoder::Width() const { return state_->width; }
int VideoDecoder::Height() const { return state_->height; }
const std::vector<uint8_t>& VideoDecoder::Pixels() const { return state_->pixels; }
double VideoDecoder::PictureTime() const { return state_->pictureTime; }

bool VideoDecoder::DecodeUntil(double seconds, std::string& error) {
  State& s = *state_;
  if (!s.format) {
    error = "no clip is open";
    return false;
  }
  if (!s.EnsureDecoder(error)) return false;
  // This is how a looping clip starts over: with the picture at 1.96 s in the buffer, a request
  // for 0.02 s rewinds.
  if (s.pictureTime >= 0.0 && seconds < s.pictureTime && !s.Rewind(error)) return false;
  bool found = false;
  double foundTime = 0.0;
  for (;;) {
    if (!s.havePending) {
      const int r = s.ReceiveFrame(s.pending, error);
      if (r < 0) return false;
      if (r == 0) break;
      s.havePending = true;
    }
    const double t = s.TimeOf(s.pending);
    // With pictures at 0, 0.04, 0.08 and 0.12, a request for 0.1 takes the first three and leaves
    // 0.12 pending. The very first picture is taken even when its time is later, so that there is
    // something to show.
    if ((found || s.pictureTime >= 0.0) && t > seconds) break;
    // Only the last picture due is converted: the ones it passes over are never shown.
    s.lib->av_frame_unref(s.latest);
    // The move overwrites `latest` without releasing what it held, which is why it is unreferenced
    // first. It leaves `pending` empty for the next frame.
    s.lib->av_frame_move_ref(s.latest, s.pending);
    s.havePending = false;
    found = true;
    foundTime = t;
  }
  // Nothing new is due, or the stream has ended: the buffer keeps its picture, and only a clip
  // that never gave one is an error.
  if (!found) {
    if (s.pictureTime < 0.0) {
      error = "no picture of the clip decodes";
      return false;
    }
    return true;
  }
  if (!s.Convert(error)) return false;
  // Set after the conversion, so the time belongs to the pixels in the buffer even when a
  // conversion fails.
  s.pictureTime = foundTime;
  return true;
}

}  // namespace engine
