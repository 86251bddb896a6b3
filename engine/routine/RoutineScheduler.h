#pragma once
// Owns the started routines and resumes them when their waits are over. A routine whose owner is
// destroyed or deactivated ends at its next wait; one that is running when that happens finishes
// its current step first (a running coroutine is never destroyed).

#include <cstdint>
#include <deque>
#include <functional>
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
  void StopAllOf(const Component* owner);
  bool IsRunning(RoutineId id) const;

  // Resumes routines waiting for the next frame, a number of seconds or a condition.
  void ResumeTimed(double gameTime, double realTime, uint64_t frame);
  // Resumes routines waiting for the end of the frame. A wait for the end of the frame begun during
  // this pass ends at the end of the next frame.
  void ResumeEndOfFrame();
  // Ends routines whose owner is gone (destroyed objects).
  void CollectOrphans();

  size_t ActiveCount() const { return active_.size(); }

 private:
  struct Entry {
    FrameRoutine::Handle root;
    RoutineState state;
    Ref<Component> owner;
    bool hasOwner = false;
    bool running = false;
    bool stopRequested = false;
    uint32_t generation = 1;
    uint32_t nextFree = 0;
    bool used = false;
  };

  void Resume(uint32_t index);
  void Finish(uint32_t index);
  bool Due(const Entry& e, double gameTime, double realTime, uint64_t frame) const;
  void Compact();
  static bool OwnerGone(const Entry& e);

  std::deque<Entry> entries_;  // stable addresses: promises point at their entry's state
  std::vector<uint32_t> active_;  // in start order
  std::vector<uint32_t> released_;
  uint32_t freeHead_ = 0;
  bool needsCompact_ = false;
  ErrorSink errorSink_;
};

}  // namespace engine
