/*
 * Drives started coroutines from frame to frame. Start puts a routine in a slot and runs it to its
 * first wait; the two resume passes then walk active_, continue the routines whose waits are over
 * and end those whose owner is gone. Finish retires a slot at once but leaves its index in active_
 * until Compact, which each pass runs last, so a walk by index holds while routines start or stop
 * others.
 */
#include "engine/routine/RoutineScheduler.h"

#include <algorithm>
#include <exception>

#include "engine/object/Component.h"

namespace engine {

RoutineScheduler::RoutineScheduler() { entries_.emplace_back(); }  // index 0 unused

RoutineScheduler::~RoutineScheduler() {
  for (uint32_t i : active_) {
    Entry& e = entries_[i];
    if (e.used && e.root) e.root.destroy();
  }
}

RoutineId RoutineScheduler::Start(FrameRoutine routine, Component* owner) {
  FrameRoutine::Handle h = routine.Release();
  if (!h) return {};
  uint32_t index;
  if (freeHead_ != 0) {
    index = freeHead_;
    freeHead_ = entries_[index].nextFree;
  } else {
    index = static_cast<uint32_t>(entries_.size());
    entries_.emplace_back();
  }
  Entry& e = entries_[index];
  e.root = h;
  // A reused slot still holds the finished flag and error of its last routine; without the reset,
  // Resume would end the new one at its first wait.
  e.state = RoutineState{};
  e.state.leaf = h;
  e.owner = owner;
  e.hasOwner = owner != nullptr;
  e.running = false;
  e.stopRequested = false;
  e.used = true;
  // Must come before Resume, since the awaiters record their wait through this pointer.
  h.promise().state = &e.state;
  active_.push_back(index);
  // Taken before Resume: a routine that ends in its first step raises the generation, so the
  // returned id is already stale.
  const RoutineId id{index, e.generation};
  Resume(index);
  return id;
}

void RoutineScheduler::Resume(uint32_t index) {
  Entry& e = entries_[index];
  e.state.kind = WaitKind::None;
  e.running = true;
  // The leaf may be an awaited child. When it ends, its final awaiter hands control to the parent,
  // so this call returns once the chain waits again or the root has ended.
  e.state.leaf.resume();
  // `e` stays valid: entries live in a deque and are never erased.
  e.running = false;
  if (e.state.finished) {
    if (e.state.error && errorSink_) {
      try {
        std::rethrow_exception(e.state.error);
      } catch (const std::exception& ex) {
        errorSink_(e.owner.Get(), ex.what());
      } catch (...) {
        errorSink_(e.owner.Get(), "unknown exception");
      }
    }
    Finish(index);
  } else if (e.stopRequested || (e.hasOwner && !e.owner.Get())) {
    Finish(index);
  }
}

void RoutineScheduler::Finish(uint32_t index) {
  Entry& e = entries_[index];
  if (!e.used) return;
  if (e.running) {
    e.stopRequested = true;  // ends at its next wait
    return;
  }
  FrameRoutine::Handle root = e.root;
  e.root = {};
  e.used = false;
  e.owner.Reset();
  ++e.generation;
  // Generation 0 marks an invalid id, so a wrapped counter restarts at 1.
  if (e.generation == 0) e.generation = 1;
  released_.push_back(index);  // reused only after Compact drops it from active_
  needsCompact_ = true;
  if (root) root.destroy();  // destroys awaited children too: they are locals of the root's frame
}

void RoutineScheduler::Stop(RoutineId id) {
  if (id.index == 0 || id.index >= entries_.size()) return;
  Entry& e = entries_[id.index];
  if (!e.used || e.generation != id.generation) return;
  Finish(id.index);
}

void RoutineScheduler::StopAllOf(const Component* owner) {
  for (size_t k = 0; k < active_.size(); ++k) {
    const uint32_t i = active_[k];
    Entry& e = entries_[i];
    if (e.used && e.hasOwner && e.owner.Get() == owner) Finish(i);
  }
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
  if (id.index == 0 || id.index >= entries_.size()) return false;
  const Entry& e = entries_[id.index];
  return e.used && e.generation == id.generation && !e.stopRequested;
}

bool RoutineScheduler::OwnerGone(const Entry& e) {
  // A component marked for destruction resumes nothing more.
  const Component* owner = e.owner.Get();
  return !owner || owner->IsDestroyed();
}

bool RoutineScheduler::Due(const Entry& e, double gameTime, double realTime, uint64_t frame) const {
  const RoutineState& s = e.state;
  if (frame <= s.frame) return false;  // never in the frame the wait began
  // With a wait of 0.5 s, an elapsed 0.4996 is due (at least 0.4995) and 0.4990 is not.
  constexpr double kSlack = 0.0005;
  switch (s.kind) {
    case WaitKind::NextFrame: return true;
    case WaitKind::GameSeconds: return gameTime - s.since >= s.seconds - kSlack;
    case WaitKind::RealSeconds: return realTime - s.since >= s.seconds - kSlack;
    case WaitKind::Condition: return s.condition(s.conditionContext);
    case WaitKind::EndOfFrame:
    case WaitKind::None: return false;
  }
  return false;
}

void RoutineScheduler::ResumeTimed(double gameTime, double realTime, uint64_t frame) {
  // Routines started during the pass are appended past this count and are left for a later pass.
  const size_t snapshot = active_.size();
  for (size_t k = 0; k < snapshot; ++k) {
    const uint32_t i = active_[k];
    Entry& e = entries_[i];
    if (!e.used || e.running) continue;
    if (e.hasOwner && OwnerGone(e)) {
      Finish(i);
      continue;
    }
    // The predicate is called here rather than through Due, so that a std::exception from it ends
    // this one routine and the pass goes on.
    if (e.state.kind == WaitKind::Condition && frame > e.state.frame) {
      bool due = false;
      try {
        due = e.state.condition(e.state.conditionContext);
      } catch (const std::exception& ex) {
        if (errorSink_) errorSink_(e.owner.Get(), ex.what());
        Finish(i);
        continue;
      }
      if (due) Resume(i);
      continue;
    }
    if (Due(e, gameTime, realTime, frame)) Resume(i);
  }
  Compact();
}

void RoutineScheduler::ResumeEndOfFrame() {
  const size_t snapshot = active_.size();
  for (size_t k = 0; k < snapshot; ++k) {
    const uint32_t i = active_[k];
    Entry& e = entries_[i];
    if (!e.used || e.running || e.state.kind != WaitKind::EndOfFrame) continue;
    if (e.hasOwner && OwnerGone(e)) {
      Finish(i);
      continue;
    }
    // Each entry is visited once, so a wait for the end of the frame begun during this pass (by a
    // routine resumed or started in it) is left for the next frame's pass.
    Resume(i);
  }
  Compact();
}

void RoutineScheduler::CollectOrphans() {
  for (size_t k = 0; k < active_.size(); ++k) {
    const uint32_t i = active_[k];
    Entry& e = entries_[i];
    if (e.used && !e.running && e.hasOwner && !e.owner.Get()) Finish(i);
  }
  Compact();
}

void RoutineScheduler::Compact() {
  if (!needsCompact_) return;
  std::erase_if(active_, [this](uint32_t i) { return !entries_[i].used; });
  // Chains the retired slots through nextFree: with released_ {3, 5} and an empty list, the head
  // becomes 5, then 3, then 0 for the end.
  for (uint32_t i : released_) {
    entries_[i].nextFree = freeHead_;
    freeHead_ = i;
  }
  released_.clear();
  needsCompact_ = false;
}

}  // namespace engine
