#pragma once
// Owns the started routines and resumes them when their waits are over. A routine whose owner is
// destroyed or deactivated ends then; one that is running at that moment finishes its current step
// first and ends at its next wait (a running coroutine is never destroyed).
//
// Each kind of wait has its own list, so a frame visits only the routines whose wait may be over:
// next frame and end of frame in lists drained each pass, timed waits in min-heaps by deadline,
// conditions in a list checked once per frame. Routines due in one pass resume in start order.
// List items carry the routine's generation, so a stopped routine's item is skipped, never resumed.
// A resume of a routine waiting for the next frame touches its list item, one word of the
// generations and the routine's own frame; the wait it ends on comes back in detail::g_stepWait.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/object/Handle.h"
#include "engine/routine/FrameRoutine.h"

namespace engine {

class Component;

class RoutineScheduler {
 public:
  // Error reporting for a routine that ended with an exception: (owner or null, message).
  using ErrorSink = std::function<void(Component*, const char*)>;

  RoutineScheduler();
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  void SetErrorSink(ErrorSink sink) { errorSink_ = std::move(sink); }

  // Runs the routine to its first wait. owner == nullptr: owned by the engine, lives across loads.
  RoutineId Start(FrameRoutine routine, Component* owner);
  void Stop(RoutineId id);
  // Ends every routine of the owner (the one running now at its next wait).
  void StopAllOf(Component* owner);
  bool IsRunning(RoutineId id) const;

  // Resumes routines waiting for the next frame, a number of seconds or a condition.
  void ResumeTimed(double gameTime, double realTime, uint64_t frame);
  // Resumes routines waiting for the end of the frame. A wait for the end of the frame begun during
  // this pass ends at the end of the next frame.
  void ResumeEndOfFrame();

  size_t ActiveCount() const { return activeCount_; }

 private:
  // The scheduler's record of a routine and of its wait: written when a wait is filed, read when a
  // timed wait or a condition comes due and when the routine ends, not to resume a wait for the
  // next frame.
  struct Record {
    FrameRoutine::Handle root;
    Ref<Component> owner;
    Component* ownerPtr = nullptr;
    uint32_t ownerPrev = 0;  // the owner's routines, a list threaded through the records
    uint32_t ownerNext = 0;
    uint32_t nextFree = 0;
    uint32_t generation = 0;  // of the routine there now, or of the last one
    uint32_t sequence = 0;    // start order, compared with wrap-around
    WaitKind kind = WaitKind::None;  // the list or heap its wait is filed in
    uint64_t frame = 0;       // frame in which the wait began
    double since = 0.0;       // clock reading when the wait began
    double seconds = 0.0;
    bool (*condition)(void*) = nullptr;
    void* conditionContext = nullptr;
  };
  // An item of a wait list: the coroutine to resume, and the generation that tells whether the
  // routine still runs.
  struct Waiting {
    std::coroutine_handle<> leaf;
    uint32_t index;
    uint32_t generation;
    uint32_t sequence;
  };
  // A list of waits of one kind; knows whether it is still in start order.
  struct WaitList {
    std::vector<Waiting> items;
    bool sorted = true;
    void Push(const Waiting& w) { Push(w.leaf, w.index, w.generation, w.sequence); }
    // Written field by field into place: a whole item built on the stack and copied stalls the
    // store forwarding of every push.
    void Push(std::coroutine_handle<> leaf, uint32_t index, uint32_t generation, uint32_t sequence) {
      if (!items.empty() && Before(sequence, items.back().sequence)) sorted = false;
      Waiting& w = items.emplace_back();
      w.leaf = leaf;
      w.index = index;
      w.generation = generation;
      w.sequence = sequence;
    }
    // Appends `other`'s items after this list's, keeping track of the order.
    void Append(const WaitList& other);
    void Clear() {
      items.clear();
      sorted = true;
    }
    void SortIfNeeded();
  };
  struct Timed {
    double deadline;  // clock reading from which the wait may be over (the exact test decides)
    Waiting wait;
  };
  // A min-heap of timed waits on one clock; stale items (stopped routines) are counted and swept
  // when they would make up most of it.
  struct TimedHeap {
    // The heap's order: the earliest deadline on top, and equal deadlines in start order, so that
    // waits begun together come off the heap already in the order they resume in.
    struct Later {
      bool operator()(const Timed& a, const Timed& b) const {
        if (a.deadline != b.deadline) return a.deadline > b.deadline;
        return Before(b.wait.sequence, a.wait.sequence);
      }
    };
    std::vector<Timed> items;
    size_t stale = 0;
    void Push(const Timed& t);
    Timed Pop();
  };

  // A word of live_: the generation of the routine in the record, with two flags above it.
  static constexpr uint32_t kRunning = 1u << 31;        // inside a resume now
  static constexpr uint32_t kStopRequested = 1u << 30;  // ends at its next wait
  static constexpr uint32_t kGenerationMask = kStopRequested - 1;

  // Sequences wrap around; live routines span far less than half their range.
  static bool Before(uint32_t a, uint32_t b) { return static_cast<int32_t>(a - b) < 0; }

  // The routine of the item still exists (it may be running or ending).
  bool Exists(uint32_t index, uint32_t generation) const { return (live_[index] & kGenerationMask) == generation; }
  // The routine of the item exists, is not running now and has not been asked to stop.
  bool Resumable(uint32_t index, uint32_t generation) const { return live_[index] == generation; }
  uint32_t NewRecord();
  void Resume(uint32_t index, std::coroutine_handle<> leaf);
  // Resumes to the next wait, left in detail::g_stepWait; false when the routine ended (its record
  // is free again).
  bool Step(uint32_t index, std::coroutine_handle<> leaf);
  // A routine that finished (its error reported) or was stopped while running: its record goes.
  void Ended(uint32_t index, bool finished);
  // Files the wait in detail::g_stepWait, begun now.
  void File(uint32_t index);
  void Finish(uint32_t index);
  void Unlink(uint32_t index);
  void ReportError(uint32_t index, const char* what);
  void GatherTimed(TimedHeap& heap, double now, uint64_t frame);
  void SweepIfStale(TimedHeap& heap);

  std::vector<Record> records_;   // index 0 unused
  std::vector<uint32_t> live_;    // per record: the running routine's generation and flags, 0 when free
  uint32_t freeHead_ = 0;
  size_t activeCount_ = 0;
  uint32_t nextSequence_ = 0;
  // The frame of the latest pass of ResumeTimed: a wait for the next frame begun in a later frame
  // began before that frame's pass, and waits in earlyNextFrame_ for the pass after it.
  uint64_t passFrame_ = 0;

  WaitList nextFrame_;
  WaitList earlyNextFrame_;
  WaitList endOfFrame_;
  WaitList conditions_;
  TimedHeap gameTimed_;
  TimedHeap realTimed_;
  // Scratch of a pass, kept for its capacity.
  WaitList draining_;
  WaitList checking_;
  WaitList timedDue_;
  std::vector<Timed> notYet_;

  ErrorSink errorSink_;
};

}  // namespace engine
