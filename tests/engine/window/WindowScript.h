#pragma once
// Drives a window test from the window's own frame callback, step by step: actions (move and press
// the real mouse with xdotool, push SDL events, press keys) and waits for the engine to show their
// effect, each wait with a time limit. The window quits when the script ends or a wait times out.
//
//   WindowScript script;
//   script.Do("press", [](WindowSession& s) { xdo::MouseDown(s); })
//       .WaitUntil("the button clicked", [&](WindowSession&) { return clicks == 1; });
//   options.onFrame = script.Driver();
//   RunWindow(engine, options);
//   EXPECT_TRUE(script.Succeeded()) << script.Failure();

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/math/Vec2.h"
#include "engine/window/WindowSession.h"

namespace engine::test {

class WindowScript {
 public:
  using Action = std::function<void(WindowSession&)>;
  using Condition = std::function<bool(WindowSession&)>;

  WindowScript& Do(std::string what, Action action) {
    steps_.push_back({std::move(what), std::move(action), {}, 0.0, 0});
    return *this;
  }
  WindowScript& WaitUntil(std::string what, Condition condition, double timeoutSeconds = 10.0) {
    steps_.push_back({std::move(what), {}, std::move(condition), timeoutSeconds, 0});
    return *this;
  }
  // Lets n window frames pass (the engine keeps running).
  WindowScript& WaitFrames(int n) {
    steps_.push_back({"wait " + std::to_string(n) + " frames", {}, {}, 0.0, n});
    return *this;
  }

  // For WindowOptions::onFrame. The script must outlive the window's run.
  std::function<void(WindowSession&)> Driver() {
    return [this](WindowSession& s) { Step(s); };
  }

  bool Succeeded() const { return done_ && failure_.empty(); }
  const std::string& Failure() const { return failure_.empty() && !done_ ? unfinished_ : failure_; }

 private:
  struct Entry {
    std::string what;
    Action action;
    Condition condition;
    double timeout;
    int frames;
  };

  void Step(WindowSession& s) {
    while (next_ < steps_.size()) {
      Entry& e = steps_[next_];
      if (e.action) {
        e.action(s);
        ++next_;
        continue;
      }
      if (e.frames > 0) {
        if (--e.frames > 0) return;
        ++next_;
        return;
      }
      if (waitStart_ < 0.0) waitStart_ = s.Seconds();
      if (e.condition(s)) {
        waitStart_ = -1.0;
        ++next_;
        continue;
      }
      if (s.Seconds() - waitStart_ > e.timeout) {
        failure_ = "timed out waiting for: " + e.what;
        s.RequestQuit();
      }
      return;
    }
    done_ = true;
    s.RequestQuit();
  }

  std::vector<Entry> steps_;
  size_t next_ = 0;
  double waitStart_ = -1.0;
  bool done_ = false;
  std::string failure_;
  std::string unfinished_ = "the window closed before the script ended";
};

// The real X pointer and keyboard, through xdotool (the display's XTEST extension).
namespace xdo {

inline bool Run(const std::string& args) {
  const std::string command = "xdotool " + args + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

// Moves the pointer over the engine's screen point (pixels, origin bottom-left).
inline bool MouseTo(WindowSession& s, Vec2 screen) {
  const Vec2 w = s.Pixels().ToWindow(screen);
  // No --sync: it waits for the pointer to move and hangs when it is already there. The next
  // xdotool call reaches the server after this one anyway.
  return Run("mousemove --window " + std::to_string(s.NativeWindowId()) + " " +
             std::to_string(static_cast<int>(w.x)) + " " + std::to_string(static_cast<int>(w.y)));
}
inline bool MouseDown() { return Run("mousedown 1"); }
inline bool MouseUp() { return Run("mouseup 1"); }
// A key by its X name ("Escape", "F1", "F5"); it goes to the window under the pointer.
inline bool Key(const std::string& name) { return Run("key " + name); }
inline bool Resize(WindowSession& s, int width, int height) {
  return Run("windowsize --sync " + std::to_string(s.NativeWindowId()) + " " + std::to_string(width) + " " +
             std::to_string(height));
}

}  // namespace xdo

}  // namespace engine::test
