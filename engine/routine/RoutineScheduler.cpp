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

bool Later(double a, double b) { return a > b; }

}  // namespace

void RoutineScheduler::TimedHeap::Push(const Timed& t) {
  items.push_back(t);
  std::push_heap(items.begin(), items.end(), [](const Timed& a, const Timed& b) { return Later(a.deadline, b.deadline); });
}

RoutineScheduler::Timed RoutineScheduler::TimedHeap::Pop() {
  std::pop_heap(items.begin(), items.end(), [](const Timed& a, const Timed& b) { return Later(a.deadline, b.deadline); });
  const Timed t = items.back();
  items.pop_back();
  return t;
}

RoutineScheduler::RoutineScheduler() = default;

RoutineScheduler::~RoutineScheduler() {
  for (uint32_t i = 1; i < entryCount_; ++i) {
    Entry& e = At(i);
    if (e.used && e.root) e.root.destroy();
  }
}

uint32_t RoutineScheduler::NewEntry() {
  if (freeHead_ != 0) {
    const uint32_t index = freeHead_;
    freeHead_ = At(index).nextFree;
    return index;
  }
  const uint32_t index = entryCount_++;
  if ((index >> kChunkShift) >= chunks_.size()) chunks_.push_back(std::make_unique<Entry[]>(kChunkSize));
  return index;
}

RoutineId RoutineScheduler::Start(FrameRoutine routine, Component* owner) {
  FrameRoutine::Handle h = routine.Release();
  if (!h) return {};
  const uint32_t index = NewEntry();
  Entry& e = At(index);
  e.root = h;
  e.state = RoutineState{};
  e.state.leaf = h;
  e.owner = owner;
  e.ownerPtr = owner;
  e.ownerPrev = 0;
  e.ownerNext = 0;
  if (owner) {
    e.ownerNext = owner->routineHead_;
    if (e.ownerNext != 0) At(e.ownerNext).ownerPrev = index;
    owner->routineHead_ = index;
  }
  e.sequence = nextSequence_++;
  e.running = false;
  e.stopRequested = false;
  e.used = true;
  ++activeCount_;
  h.promise().state = &e.state;
  const RoutineId id{index, e.generation};
  Resume(index);
  // A component marked for destruction resumes nothing after this first step.
  if (owner && owner->IsDestroyed()) Stop(id);
  return id;
}

void RoutineScheduler::Resume(uint32_t index) {
  // Entries live in chunks that never move, so `e` stays valid whatever the step starts or stops.
  Entry& e = At(index);
  e.state.kind = WaitKind::None;
  e.running = true;
  e.state.leaf.resume();
  e.running = false;
  if (e.state.finished) {
    if (e.state.error && errorSink_) {
      try {
        std::rethrow_exception(e.state.error);
      } catch (const std::exception& ex) {
        ReportError(e, ex.what());
      } catch (...) {
        ReportError(e, "unknown exception");
      }
    }
    Finish(index);
  } else if (e.stopRequested) {
    e.state.kind = WaitKind::None;  // not filed anywhere
    Finish(index);
  } else {
    File(index);
  }
}

void RoutineScheduler::File(uint32_t index) {
  Entry& e = At(index);
  const RoutineState& s = e.state;
  const Waiting w{index, e.generation, e.sequence};
  switch (s.kind) {
    case WaitKind::NextFrame: nextFrame_.push_back(w); break;
    case WaitKind::EndOfFrame: endOfFrame_.push_back(w); break;
    case WaitKind::Condition: conditions_.push_back(w); break;
    case WaitKind::GameSeconds:
    case WaitKind::RealSeconds: {
      double deadline = s.since + s.seconds - kSlack;
      if (std::isnan(deadline)) deadline = std::numeric_limits<double>::infinity();  // never over
      (s.kind == WaitKind::GameSeconds ? gameTimed_ : realTimed_).Push({deadline, index, e.generation, e.sequence});
      break;
    }
    case WaitKind::None: break;  // suspended on no wait of ours: resumed by nothing
  }
}

void RoutineScheduler::ReportError(Entry& e, const char* what) {
  if (errorSink_) errorSink_(e.owner.Get(), what);
}

void RoutineScheduler::Unlink(Entry& e, uint32_t index) {
  Component* owner = e.ownerPtr;
  if (!owner) return;
  if (e.ownerPrev != 0) {
    At(e.ownerPrev).ownerNext = e.ownerNext;
  } else if (owner->routineHead_ == index) {
    owner->routineHead_ = e.ownerNext;
  }
  if (e.ownerNext != 0) At(e.ownerNext).ownerPrev = e.ownerPrev;
  e.ownerPtr = nullptr;
  e.ownerPrev = 0;
  e.ownerNext = 0;
}

void RoutineScheduler::Finish(uint32_t index) {
  Entry& e = At(index);
  if (!e.used) return;
  if (e.running) {
    e.stopRequested = true;  // ends at its next wait
    return;
  }
  Unlink(e, index);
  // Its item in a list stays behind, stale; heaps count theirs to know when to sweep.
  if (e.state.kind == WaitKind::GameSeconds) {
    ++gameTimed_.stale;
    SweepIfStale(gameTimed_);
  } else if (e.state.kind == WaitKind::RealSeconds) {
    ++realTimed_.stale;
    SweepIfStale(realTimed_);
  }
  Drop(e);
  e.nextFree = freeHead_;
  freeHead_ = index;
}

void RoutineScheduler::Drop(Entry& e) {
  FrameRoutine::Handle root = e.root;
  e.root = {};
  e.used = false;
  e.state.kind = WaitKind::None;
  e.owner.Reset();
  if (++e.generation == 0) e.generation = 1;
  --activeCount_;
  if (root) root.destroy();  // destroys awaited children too: they are locals of the root's frame
}

void RoutineScheduler::SweepIfStale(TimedHeap& heap) {
  if (heap.stale < 64 || heap.stale * 2 < heap.items.size()) return;
  std::erase_if(heap.items, [this](const Timed& t) { return !Live(t.index, t.generation); });
  std::make_heap(heap.items.begin(), heap.items.end(),
                 [](const Timed& a, const Timed& b) { return Later(a.deadline, b.deadline); });
  heap.stale = 0;
}

void RoutineScheduler::Stop(RoutineId id) {
  if (id.index == 0 || id.index >= entryCount_) return;
  Entry& e = At(id.index);
  if (!e.used || e.generation != id.generation) return;
  Unlink(e, id.index);
  Finish(id.index);
}

void RoutineScheduler::StopAllOf(Component* owner) {
  if (!owner) return;
  // Always the head: ending one routine may end or start others of the same owner.
  while (const uint32_t index = owner->routineHead_) {
    Entry& e = At(index);
    Unlink(e, index);
    Finish(index);
  }
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
  if (id.index == 0 || id.index >= entryCount_) return false;
  const Entry& e = At(id.index);
  return e.used && e.generation == id.generation && !e.stopRequested;
}

void RoutineScheduler::GatherTimed(TimedHeap& heap, double now, uint64_t frame) {
  while (!heap.items.empty() && heap.items.front().deadline <= now + kDeadlineMargin) {
    const Timed t = heap.Pop();
    const Entry* e = Live(t.index, t.generation);
    if (!e) {
      if (heap.stale > 0) --heap.stale;
      continue;
    }
    const RoutineState& s = e->state;
    if (frame > s.frame && now - s.since >= s.seconds - kSlack) {
      due_.push_back({t.index, t.generation, t.sequence});
    } else {
      notYet_.push_back(t);  // begun this frame, or over only by the rounding of the deadline
    }
  }
  for (const Timed& t : notYet_) heap.Push(t);
  notYet_.clear();
}

void RoutineScheduler::SortBySequence(std::vector<Waiting>& list) {
  const auto earlier = [](const Waiting& a, const Waiting& b) { return a.sequence < b.sequence; };
  if (!std::is_sorted(list.begin(), list.end(), earlier)) std::sort(list.begin(), list.end(), earlier);
}

void RoutineScheduler::ResumeTimed(double gameTime, double realTime, uint64_t frame) {
  // Waits begun in this pass go to the fresh lists: over in a later frame.
  due_.clear();
  draining_.swap(nextFrame_);
  for (const Waiting& w : draining_) {
    const Entry* e = Live(w.index, w.generation);
    if (!e) continue;
    if (frame > e->state.frame) {
      due_.push_back(w);
    } else {
      nextFrame_.push_back(w);  // begun earlier in this frame
    }
  }
  draining_.clear();
  GatherTimed(gameTimed_, gameTime, frame);
  GatherTimed(realTimed_, realTime, frame);
  SortBySequence(due_);
  checking_.swap(conditions_);
  SortBySequence(checking_);

  // In start order across both: a condition sees what earlier routines did in this pass.
  size_t d = 0;
  size_t c = 0;
  while (d < due_.size() || c < checking_.size()) {
    const bool takeDue = c == checking_.size() || (d < due_.size() && due_[d].sequence < checking_[c].sequence);
    if (takeDue) {
      const Waiting w = due_[d++];
      if (Entry* e = Live(w.index, w.generation); e && !e->running) Resume(w.index);
      continue;
    }
    const Waiting w = checking_[c++];
    Entry* e = Live(w.index, w.generation);
    if (!e) continue;
    if (e->running || frame <= e->state.frame) {
      conditions_.push_back(w);
      continue;
    }
    bool over = false;
    try {
      over = e->state.condition(e->state.conditionContext);
    } catch (const std::exception& ex) {
      ReportError(*e, ex.what());
      e->state.kind = WaitKind::None;
      Finish(w.index);
      continue;
    }
    if (over) {
      Resume(w.index);
    } else {
      conditions_.push_back(w);
    }
  }
  due_.clear();
  checking_.clear();
}

void RoutineScheduler::ResumeEndOfFrame() {
  // A wait for the end of the frame begun during this pass goes to the fresh list: next frame.
  draining_.swap(endOfFrame_);
  SortBySequence(draining_);
  for (size_t k = 0; k < draining_.size(); ++k) {
    const Waiting w = draining_[k];
    if (Entry* e = Live(w.index, w.generation); e && !e->running) Resume(w.index);
  }
  draining_.clear();
}

}  // namespace engine
