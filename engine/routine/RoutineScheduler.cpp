#include "engine/routine/RoutineScheduler.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "engine/object/Component.h"

namespace engine {
namespace {

// A wait of s seconds ends once s minus half a millisecond has passed.
constexpr double kSlack = 0.0005;
// Heap deadlines are sums; the exact test is a difference. Items this close are tested exactly.
constexpr double kDeadlineMargin = 1e-6;
// Stale heap items are swept once there are this many and they make up half the heap.
constexpr size_t kSweepAt = 64;

}  // namespace

void RoutineScheduler::TimedHeap::Push(const Timed& t) {
  items.push_back(t);
  std::push_heap(items.begin(), items.end(), Later{});
}

RoutineScheduler::Timed RoutineScheduler::TimedHeap::Pop() {
  std::pop_heap(items.begin(), items.end(), Later{});
  const Timed t = items.back();
  items.pop_back();
  return t;
}

void RoutineScheduler::WaitList::SortIfNeeded() {
  if (sorted) return;
  std::sort(items.begin(), items.end(), [](const Waiting& a, const Waiting& b) { return Before(a.sequence, b.sequence); });
  sorted = true;
}

void RoutineScheduler::WaitList::Append(const WaitList& other) {
  if (other.items.empty()) return;
  if (!other.sorted || (!items.empty() && Before(other.items.front().sequence, items.back().sequence))) sorted = false;
  items.insert(items.end(), other.items.begin(), other.items.end());
}

RoutineScheduler::RoutineScheduler() {
  records_.emplace_back();
  live_.push_back(0);
  // Room for a level's routines from the start, so that the first waits of a scene do not grow
  // the lists in the middle of play.
  constexpr size_t kInitialRoom = 128;
  for (WaitList* list : {&nextFrame_, &earlyNextFrame_, &endOfFrame_, &conditions_, &draining_, &checking_, &timedDue_})
    list->items.reserve(kInitialRoom);
  gameTimed_.items.reserve(kInitialRoom);
  realTimed_.items.reserve(kInitialRoom);
  notYet_.reserve(kInitialRoom);
  records_.reserve(kInitialRoom);
  live_.reserve(kInitialRoom);
}

RoutineScheduler::~RoutineScheduler() {
  for (size_t i = 1; i < records_.size(); ++i) {
    if (live_[i] != 0 && records_[i].root) records_[i].root.destroy();
  }
}

uint32_t RoutineScheduler::NewRecord() {
  if (freeHead_ != 0) {
    const uint32_t index = freeHead_;
    freeHead_ = records_[index].nextFree;
    return index;
  }
  records_.emplace_back();
  live_.push_back(0);
  return static_cast<uint32_t>(records_.size() - 1);
}

RoutineId RoutineScheduler::Start(FrameRoutine routine, Component* owner) {
  FrameRoutine::Handle h = routine.Release();
  if (!h) return {};
  const uint32_t index = NewRecord();
  Record& r = records_[index];
  if (++r.generation > kGenerationMask) r.generation = 1;
  live_[index] = r.generation;
  r.root = h;
  r.sequence = nextSequence_++;
  r.kind = WaitKind::None;
  r.owner = owner;
  r.ownerPtr = owner;
  r.ownerPrev = 0;
  r.ownerNext = 0;
  if (owner) {
    r.ownerNext = owner->routineHead_;
    if (r.ownerNext != 0) records_[r.ownerNext].ownerPrev = index;
    owner->routineHead_ = index;
  }
  ++activeCount_;
  const RoutineId id{index, r.generation};
  // Started inside another routine's step, the new routine's wait must not stand in for the one
  // the outer routine has yet to make.
  const detail::StepWait outer = detail::g_stepWait;
  Resume(index, h);
  detail::g_stepWait = outer;
  // A component marked for destruction resumes nothing after this first step.
  if (owner && owner->IsDestroyed()) Stop(id);
  return id;
}

void RoutineScheduler::Resume(uint32_t index, std::coroutine_handle<> leaf) {
  if (Step(index, leaf)) File(index);
}

inline bool RoutineScheduler::Step(uint32_t index, std::coroutine_handle<> leaf) {
  // The root frame lives until Finish destroys it, and Finish defers that while the routine runs.
  detail::g_stepWait.kind = WaitKind::None;
  live_[index] |= kRunning;
  leaf.resume();
  // Indexed again: a routine started during the step may have grown the array.
  const uint32_t word = live_[index] &= ~kRunning;
  const bool finished = detail::g_stepWait.kind == WaitKind::Finished;
  if (finished || (word & kStopRequested) != 0) [[unlikely]] {
    Ended(index, finished);
    return false;
  }
  return true;
}

void RoutineScheduler::Ended(uint32_t index, bool finished) {
  if (finished && errorSink_) {
    if (const std::exception_ptr error = FrameRoutine::ErrorOf(records_[index].root)) {
      try {
        std::rethrow_exception(error);
      } catch (const std::exception& ex) {
        ReportError(index, ex.what());
      } catch (...) {
        ReportError(index, "unknown exception");
      }
    }
  }
  records_[index].kind = WaitKind::None;  // filed nowhere
  Finish(index);
}

void RoutineScheduler::File(uint32_t index) {
  const detail::StepWait& wait = detail::g_stepWait;
  const detail::WaitClock& clock = detail::CurrentWaitClock();
  Record& r = records_[index];
  const uint32_t generation = live_[index];
  r.kind = wait.kind;
  switch (wait.kind) {
    case WaitKind::NextFrame:
      (clock.frame > passFrame_ ? earlyNextFrame_ : nextFrame_).Push(wait.leaf, index, generation, r.sequence);
      break;
    case WaitKind::EndOfFrame: endOfFrame_.Push(wait.leaf, index, generation, r.sequence); break;
    case WaitKind::Condition:
      r.frame = clock.frame;
      r.condition = wait.condition;
      r.conditionContext = wait.conditionContext;
      conditions_.Push(wait.leaf, index, generation, r.sequence);
      break;
    case WaitKind::GameSeconds:
    case WaitKind::RealSeconds: {
      const bool real = wait.kind == WaitKind::RealSeconds;
      r.frame = clock.frame;
      r.since = real ? clock.realTime : clock.gameTime;
      r.seconds = wait.seconds;
      double deadline = r.since + r.seconds - kSlack;
      if (std::isnan(deadline)) deadline = std::numeric_limits<double>::infinity();  // never over
      (real ? realTimed_ : gameTimed_).Push({deadline, {wait.leaf, index, generation, r.sequence}});
      break;
    }
    case WaitKind::None:  // suspended on no wait of ours: resumed by nothing
    case WaitKind::Finished: r.kind = WaitKind::None; break;
  }
}

void RoutineScheduler::ReportError(uint32_t index, const char* what) {
  if (errorSink_) errorSink_(records_[index].owner.Get(), what);
}

void RoutineScheduler::Unlink(uint32_t index) {
  Record& r = records_[index];
  Component* owner = r.ownerPtr;
  if (!owner) return;
  if (r.ownerPrev != 0) {
    records_[r.ownerPrev].ownerNext = r.ownerNext;
  } else if (owner->routineHead_ == index) {
    owner->routineHead_ = r.ownerNext;
  }
  if (r.ownerNext != 0) records_[r.ownerNext].ownerPrev = r.ownerPrev;
  r.ownerPtr = nullptr;
  r.ownerPrev = 0;
  r.ownerNext = 0;
}

void RoutineScheduler::Finish(uint32_t index) {
  const uint32_t word = live_[index];
  if (word == 0) return;
  if ((word & kRunning) != 0) {
    live_[index] = word | kStopRequested;  // ends at its next wait
    return;
  }
  Unlink(index);
  Record& r = records_[index];
  // Its item in a list stays behind, stale; heaps count theirs to know when to sweep.
  if (r.kind == WaitKind::GameSeconds) {
    ++gameTimed_.stale;
    SweepIfStale(gameTimed_);
  } else if (r.kind == WaitKind::RealSeconds) {
    ++realTimed_.stale;
    SweepIfStale(realTimed_);
  }
  const FrameRoutine::Handle root = r.root;
  r.root = {};
  r.kind = WaitKind::None;
  r.condition = nullptr;
  r.conditionContext = nullptr;
  r.owner.Reset();
  r.nextFree = freeHead_;
  freeHead_ = index;
  live_[index] = 0;
  --activeCount_;
  // Destroys awaited children too: they are locals of the root's frame. Last, as the locals'
  // destructors may start or stop routines.
  root.destroy();
}

void RoutineScheduler::SweepIfStale(TimedHeap& heap) {
  if (heap.stale < kSweepAt || heap.stale * 2 < heap.items.size()) return;
  std::erase_if(heap.items, [this](const Timed& t) { return !Exists(t.wait.index, t.wait.generation); });
  std::make_heap(heap.items.begin(), heap.items.end(), TimedHeap::Later{});
  heap.stale = 0;
}

void RoutineScheduler::Stop(RoutineId id) {
  if (id.index == 0 || id.index >= records_.size() || !Exists(id.index, id.generation)) return;
  Unlink(id.index);
  Finish(id.index);
}

void RoutineScheduler::StopAllOf(Component* owner) {
  if (!owner) return;
  // Always the head: ending one routine may end or start others of the same owner.
  while (const uint32_t index = owner->routineHead_) {
    Unlink(index);
    Finish(index);
  }
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
  if (id.index == 0 || id.index >= records_.size() || !Exists(id.index, id.generation)) return false;
  return (live_[id.index] & kStopRequested) == 0;
}

void RoutineScheduler::GatherTimed(TimedHeap& heap, double now, uint64_t frame) {
  while (!heap.items.empty() && heap.items.front().deadline <= now + kDeadlineMargin) {
    const Timed t = heap.Pop();
    if (!Exists(t.wait.index, t.wait.generation)) {
      if (heap.stale > 0) --heap.stale;
      continue;
    }
    Record& r = records_[t.wait.index];
    if (frame > r.frame && now - r.since >= r.seconds - kSlack) {
      r.kind = WaitKind::None;  // out of the heap: a stop now leaves nothing stale there
      timedDue_.Push(t.wait);
    } else {
      notYet_.push_back(t);  // begun this frame, or over only by the rounding of the deadline
    }
  }
  for (const Timed& t : notYet_) heap.Push(t);
  notYet_.clear();
}

void RoutineScheduler::ResumeTimed(double gameTime, double realTime, uint64_t frame) {
  // Waits begun during this pass go to the fresh lists: over in a later frame.
  passFrame_ = frame;
  std::swap(draining_, nextFrame_);
  std::swap(checking_, conditions_);
  GatherTimed(gameTimed_, gameTime, frame);
  GatherTimed(realTimed_, realTime, frame);
  draining_.SortIfNeeded();
  timedDue_.SortIfNeeded();
  checking_.SortIfNeeded();

  // The three sources in start order: a condition sees what earlier routines did in this pass.
  // A routine of the next-frame list that waits for the next frame again keeps its item, moved
  // down in place over the items that left: the list stays in start order and the common routine
  // costs no push. Waits for the next frame begun otherwise during the pass arrive in the fresh
  // list and join the kept items afterwards, and so do those begun in this frame before the pass.
  std::vector<Waiting>& next = draining_.items;
  const std::vector<Waiting>& timed = timedDue_.items;
  const std::vector<Waiting>& checks = checking_.items;
  size_t kept = 0;
  // Resumes the item's routine; true when it waits for the next frame again, with `w` updated.
  const auto resumeNext = [&](Waiting& w) {
    if (!Step(w.index, w.leaf)) return false;
    const detail::StepWait& wait = detail::g_stepWait;
    if (wait.kind == WaitKind::NextFrame) {
      w.leaf = wait.leaf;  // maybe another of its routines now
      return true;
    }
    File(w.index);
    return false;
  };
  size_t n = 0;
  size_t t = 0;
  size_t c = 0;
  if (timed.empty() && checks.empty()) {
    // Only waits for the next frame: the common frame, in one plain pass.
    Waiting* const items = next.data();
    const size_t count = next.size();
    for (size_t i = 0; i < count; ++i) {
      Waiting w = items[i];
      // Stopped since it began waiting.
      if (!Resumable(w.index, w.generation)) continue;
      const std::coroutine_handle<> was = w.leaf;
      if (!resumeNext(w)) continue;
      if (kept != i || w.leaf != was) items[kept] = w;  // no store while nothing has changed
      ++kept;
    }
    n = count;
  }
  for (;;) {
    int source = -1;
    uint32_t first = 0;
    const auto consider = [&](int id, const std::vector<Waiting>& list, size_t at) {
      if (at < list.size() && (source < 0 || Before(list[at].sequence, first))) {
        source = id;
        first = list[at].sequence;
      }
    };
    consider(0, next, n);
    consider(1, timed, t);
    consider(2, checks, c);
    if (source < 0) break;

    if (source == 0) {
      Waiting w = next[n++];
      if (!Resumable(w.index, w.generation)) continue;
      if (resumeNext(w)) next[kept++] = w;
    } else if (source == 1) {
      const Waiting w = timed[t++];
      if (Resumable(w.index, w.generation)) Resume(w.index, w.leaf);
    } else {
      const Waiting w = checks[c++];
      if (!Exists(w.index, w.generation)) continue;
      // Copied out: the condition may start routines, and the records may move.
      const Record& r = records_[w.index];
      const uint64_t began = r.frame;
      bool (*const condition)(void*) = r.condition;
      void* const context = r.conditionContext;
      if (!Resumable(w.index, w.generation) || frame <= began) {
        conditions_.Push(w);
        continue;
      }
      bool over = false;
      try {
        over = condition(context);
      } catch (const std::exception& ex) {
        ReportError(w.index, ex.what());
        records_[w.index].kind = WaitKind::None;
        Finish(w.index);
        continue;
      }
      if (over) {
        Resume(w.index, w.leaf);
      } else {
        conditions_.Push(w);
      }
    }
  }
  // The kept items, then the arrivals: the next-frame list for the next frame.
  next.resize(kept);
  draining_.Append(nextFrame_);
  draining_.Append(earlyNextFrame_);
  std::swap(nextFrame_, draining_);
  draining_.Clear();
  earlyNextFrame_.Clear();
  timedDue_.Clear();
  checking_.Clear();
}

void RoutineScheduler::ResumeEndOfFrame() {
  // A wait for the end of the frame begun during this pass goes to the fresh list: next frame.
  std::swap(draining_, endOfFrame_);
  draining_.SortIfNeeded();
  for (const Waiting& w : draining_.items) {
    if (Resumable(w.index, w.generation)) Resume(w.index, w.leaf);
  }
  draining_.Clear();
}

}  // namespace engine
