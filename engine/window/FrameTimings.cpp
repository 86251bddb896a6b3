/*
 * Splits a frame into phases from timestamps and keeps a ring of the last frames for averages and
 * peaks. The probe records the time of each engine call, and its EndFrame turns the gaps between
 * those marks into seconds added to the timings' current row. FrameTimings::EndFrame then moves
 * that row into the ring and clears it, so everything belonging to a frame has to be added before
 * it.
 */
#include "engine/window/FrameTimings.h"

#include <algorithm>

namespace engine {

const char* FramePhaseName(FramePhase phase) {
  switch (phase) {
    case FramePhase::Fixed: return "physics, fixed hooks";
    case FramePhase::Input: return "input, UI touches";
    case FramePhase::Update: return "update, anim, nav";
    case FramePhase::Late: return "late, UI layout";
    case FramePhase::EndOfFrame: return "end of frame";
    case FramePhase::DrawScene: return "draw scene";
    case FramePhase::DrawUi: return "draw UI";
    case FramePhase::Present: return "swap, pacing";
    case FramePhase::Count: break;
  }
  return "?";
}

void FrameTimings::EndFrame(double frameSeconds) {
  auto& row = history_[static_cast<size_t>(next_)];
  for (int i = 0; i < kPhaseCount; ++i) row[static_cast<size_t>(i)] = current_[static_cast<size_t>(i)];
  // The extra last column holds the whole frame as passed in, so it need not equal the sum of the
  // phases.
  row[kPhaseCount] = frameSeconds;
  last_ = current_;
  current_.fill(0.0);
  next_ = (next_ + 1) % kWindow;
  filled_ = std::min(filled_ + 1, kWindow);
}

namespace {
template <class Rows>
double Column(const Rows& rows, int filled, int column, bool max) {
  if (filled == 0) return 0.0;
  double acc = 0.0;
  // Until the ring is full, rows 0 to filled - 1 are the written ones; afterwards all are, and
  // their order does not matter to a sum or a maximum.
  for (int i = 0; i < filled; ++i) {
    const double v = rows[static_cast<size_t>(i)][static_cast<size_t>(column)];
    acc = max ? std::max(acc, v) : acc + v;
  }
  return max ? acc : acc / filled;
}
}  // namespace

double FrameTimings::Average(FramePhase phase) const {
  return Column(history_, filled_, static_cast<int>(phase), false);
}
double FrameTimings::Max(FramePhase phase) const { return Column(history_, filled_, static_cast<int>(phase), true); }
double FrameTimings::AverageFrame() const { return Column(history_, filled_, kPhaseCount, false); }
double FrameTimings::MaxFrame() const { return Column(history_, filled_, kPhaseCount, true); }

void FrameProbe::BeginFrame() {
  start_ = now_();
  fixed_ = input_ = advance_ = draw_ = -1.0;
}

// Several fixed steps in one frame overwrite the mark, so the phase ends with the last of them.
void FrameProbe::FixedStep(float) { fixed_ = now_(); }

void FrameProbe::EndFrame(FrameTimings& timings) {
  const double end = now_();
  // A phase whose mark is missing (the probe was not called) takes no time of its own.
  double at = start_;
  auto split = [&](FramePhase phase, double mark) {
    // Unset marks are -1 and fall before the frame's start; their time goes to the next phase that
    // has a mark.
    if (mark < at) return;
    timings.Add(phase, mark - at);
    at = mark;
  };
  split(FramePhase::Fixed, fixed_);
  split(FramePhase::Input, input_);
  split(FramePhase::Update, advance_);
  split(FramePhase::Late, draw_);
  split(FramePhase::EndOfFrame, end);
}

}  // namespace engine
