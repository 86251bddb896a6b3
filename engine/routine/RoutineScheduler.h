#pragma once
// Owns the started routines and resumes them when their waits are over. A routine whose owner is
// destroyed or deactivated ends then; one that is running at that moment finishes its current step
// first and ends at its next wait (a running coroutine is never destroyed).
//
// Each kind of wait has its own list, so a frame visits only the routines whose wait may be over:
// next frame and end of frame in lists drained each pass, timed waits in min-heaps by deadline,
// conditions in a list checked once per frame. Routines due in one pass resume in start order.
// List items carry the routine's generation, so a stopped routine's item is skipped, never resumed.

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
  struct Entry {
    FrameRoutine::Handle root;
    RoutineState state;
    Ref<Component> owner;
    Component* ownerPtr = nullptr;
    uint32_t ownerPrev = 0;  // the owner's routines, a list threaded through the entries
    uint32_t ownerNext = 0;
    uint64_t sequence = 0;   // start order
    uint32_t generation = 1;
    uint32_t nextFree = 0;
    bool running = false;
    bool stopRequested = false;
    bool used = false;
  };
  struct Waiting {
    uint32_t index;
    uint32_t generation;
    uint64_t sequence;
  };
  struct Timed {
    double deadline;  // clock reading from which the wait may be over (the exact test decides)
    uint32_t index;
    uint32_t generation;
    uint64_t sequence;
  };
  // A min-heap of timed waits on one clock; stale items (stopped routines) are counted and swept
  // when they would make up most of it.
  struct TimedHeap {
    std::vector<Timed> items;
    size_t stale = 0;
    void Push(const Timed& t);
    Timed Pop();
  };

  static constexpr uint32_t kChunkShift = 8;
  static constexpr uint32_t kChunkSize = 1u << kChunkShift;

  Entry& At(uint32_t index) { return chunks_[index >> kChunkShift][index & (kChunkSize - 1)]; }
  const Entry& At(uint32_t index) const { return chunks_[index >> kChunkShift][index & (kChunkSize - 1)]; }
  Entry* Live(uint32_t index, uint32_t generation) {
    Entry& e = At(index);
    return e.used && e.generation == generation ? &e : nullptr;
  }
  uint32_t NewEntry();
  void Resume(uint32_t index);
  void File(uint32_t index);
  void Finish(uint32_t index);
  void Unlink(Entry& e, uint32_t index);
  void Drop(Entry& e);
  void ReportError(Entry& e, const char* what);
  void GatherTimed(TimedHeap& heap, double now, uint64_t frame);
  static void SortBySequence(std::vector<Waiting>& list);
  void SweepIfStale(TimedHeap& heap);

  std::vector<std::unique_ptr<Entry[]>> chunks_;  // stable addresses: promises point at their state
  uint32_t entryCount_ = 1;                       // index 0 unused
  uint32_t freeHead_ = 0;
  size_t activeCount_ = 0;
  uint64_t nextSequence_ = 0;

  std::vector<Waiting> nextFrame_;
  std::vector<Waiting> endOfFrame_;
  std::vector<Waiting> conditions_;
  TimedHeap gameTimed_;
  TimedHeap realTimed_;
  // Scratch of a pass, kept for its capacity.
  std::vector<Waiting> due_;
  std::vector<Waiting> draining_;
  std::vector<Waiting> checking_;
  std::vector<Timed> notYet_;

  ErrorSink errorSink_;
};

}  // namespace engine
