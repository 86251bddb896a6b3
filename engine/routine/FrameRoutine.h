#pragma once
// Step-wise routines on C++20 coroutines, resumed by the engine after a wait:
//
//   FrameRoutine Blink() {
//     co_await WaitSeconds{0.5f};   // game time: stretched by the time scale, frozen at 0
//     co_await WaitRealSeconds{1};  // real time
//     co_await EndOfFrame{};
//     co_await NextFrame{};
//     co_await WaitUntil{[&] { return ready; }};
//     co_await Other();             // runs another routine to its end
//   }
//
// Starting a routine runs it synchronously to its first wait. A wait of s seconds begun in frame k
// ends in the first later frame whose elapsed time since frame k reaches s minus half a millisecond.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

enum class WaitKind : uint8_t { None, NextFrame, GameSeconds, RealSeconds, EndOfFrame, Condition, Finished };

namespace detail {
// The wait a step of a routine ended on, written by the awaiter as the routine suspends and read by
// the scheduler as soon as the resume returns. One routine runs at a time on the main thread, so one
// record serves them all; the scheduler sets the outer routine's record aside while a routine
// started inside another's step runs. Keeping the wait out of the coroutine's frame keeps the frame to a cache line
// for the usual routine, and a wait for the next frame costs two stores to memory already at hand.
struct StepWait {
  WaitKind kind = WaitKind::None;
  std::coroutine_handle<> leaf;  // the innermost routine: the one to resume when the wait is over
  double seconds = 0.0;
  bool (*condition)(void*) = nullptr;
  void* conditionContext = nullptr;
};
inline StepWait g_stepWait;
}  // namespace detail

// Frames of routines come from size-classed free lists filled a slab at a time, aligned to cache
// lines: a routine started every frame does not go to the heap once the pool is warm.
void* AllocateRoutineFrame(std::size_t size);
void FreeRoutineFrame(void* p, std::size_t size);

class FrameRoutine;
// Makes the pool ready for routines like `unstarted`, a routine made and never started: its frame
// is taken from the pool and handed straight back, so the first routine of that size started in
// play finds its slab already there. A component whose routines start mid-play (a punch) calls it
// when it is created, with each routine it will start; a coroutine's frame size is known only by
// making one. A slab holds at least four frames of any pooled size. Defined out of line: inlined,
// the compiler may see the routine made and dropped in one place and put its frame on the stack,
// which would leave the pool as it was.
void ReserveRoutineFrames(FrameRoutine unstarted);

class FrameRoutine {
 public:
  struct promise_type {
    std::coroutine_handle<> continuation;  // the awaiting routine; null for a started one
    std::exception_ptr error;

    FrameRoutine get_return_object() {
      return FrameRoutine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        promise_type& p = h.promise();
        if (p.continuation) return p.continuation;
        detail::g_stepWait.kind = WaitKind::Finished;
        return std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    static void* operator new(std::size_t size) { return AllocateRoutineFrame(size); }
    static void operator delete(void* p, std::size_t size) { FreeRoutineFrame(p, size); }
  };

  using Handle = std::coroutine_handle<promise_type>;

  FrameRoutine() = default;
  explicit FrameRoutine(Handle h) : handle_(h) {}
  FrameRoutine(FrameRoutine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  FrameRoutine& operator=(FrameRoutine&& o) noexcept {
    if (this != &o) {
      Destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  FrameRoutine(const FrameRoutine&) = delete;
  FrameRoutine& operator=(const FrameRoutine&) = delete;
  ~FrameRoutine() { Destroy(); }

  bool Valid() const { return static_cast<bool>(handle_); }
  // The exception that ended the routine, if one did (read before the routine is destroyed).
  static std::exception_ptr ErrorOf(Handle h) { return h ? h.promise().error : nullptr; }
  Handle Release() { return std::exchange(handle_, {}); }

  // Awaiting a routine from another runs it inside the caller's routine, to its end.
  struct Awaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept {
      child.promise().continuation = parent;
      return child;
    }
    void await_resume() {
      if (child && child.promise().error) std::rethrow_exception(child.promise().error);
    }
  };
  Awaiter operator co_await() && { return Awaiter{handle_}; }

 private:
  void Destroy() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};


namespace detail {
// Filled in by the engine: the clocks and frame the waits measure from.
struct WaitClock {
  double gameTime = 0.0;
  double realTime = 0.0;
  uint64_t frame = 0;
};
// Main thread only; a plain global so that every wait reads it without a guard.
inline WaitClock g_waitClock;
inline WaitClock& CurrentWaitClock() { return g_waitClock; }
}  // namespace detail

// The scheduler reads the clock when it files the wait, in the same frame: a wait needs to say only
// what it waits for. They take a routine's handle, so they can be awaited only in the routines the
// scheduler runs.
template <WaitKind Kind>
struct FrameWait {
  bool await_ready() const noexcept { return false; }
  void await_suspend(FrameRoutine::Handle h) const noexcept {
    detail::g_stepWait.kind = Kind;
    detail::g_stepWait.leaf = h;
  }
  void await_resume() const noexcept {}
};
struct NextFrame : FrameWait<WaitKind::NextFrame> {};
struct EndOfFrame : FrameWait<WaitKind::EndOfFrame> {};

template <WaitKind Kind>
struct TimedWait {
  double seconds = 0.0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(FrameRoutine::Handle h) const noexcept {
    detail::g_stepWait.kind = Kind;
    detail::g_stepWait.leaf = h;
    detail::g_stepWait.seconds = seconds;
  }
  void await_resume() const noexcept {}
};

// Seconds of game time.
struct WaitSeconds : TimedWait<WaitKind::GameSeconds> {
  explicit WaitSeconds(double s) : TimedWait{s} {}
};
// Seconds of real time, whatever the time scale.
struct WaitRealSeconds : TimedWait<WaitKind::RealSeconds> {
  explicit WaitRealSeconds(double s) : TimedWait{s} {}
};

// Resumes in the first later frame in which the predicate holds (checked once per frame).
template <class Pred>
struct WaitUntil {
  Pred pred;
  explicit WaitUntil(Pred p) : pred(std::move(p)) {}
  bool await_ready() noexcept { return false; }
  void await_suspend(FrameRoutine::Handle h) noexcept {
    detail::g_stepWait.kind = WaitKind::Condition;
    detail::g_stepWait.leaf = h;
    detail::g_stepWait.condition = [](void* ctx) { return static_cast<bool>((*static_cast<Pred*>(ctx))()); };
    detail::g_stepWait.conditionContext = &pred;
  }
  void await_resume() noexcept {}
};

// Identifies a started routine; stale ids are ignored.
struct RoutineId {
  uint32_t index = 0;
  uint32_t generation = 0;
  bool operator==(const RoutineId&) const = default;
  bool Valid() const { return generation != 0; }
};

}  // namespace engine
