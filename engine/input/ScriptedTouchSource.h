#pragma once
// Touches written out frame by frame for tests and replays. Each finger follows its script: it goes
// down (Began), moves (Moved on a frame whose position changed, Stationary otherwise) and lifts
// (Ended, or Canceled). A finger makes at most one of those transitions a frame: a release scripted
// on the frame it went down, or a press on the frame it lifted, happens on the next frame, as a
// touch screen would report it. Frames are the engine's frame counts (the first frame is 1).

#include <cstdint>
#include <map>
#include <vector>

#include "engine/input/TouchSource.h"

namespace engine {

class ScriptedTouchSource final : public TouchSource {
 public:
  // Finger `finger` goes down at `pos` on `frame`.
  ScriptedTouchSource& Press(uint64_t frame, Vec2 pos, int finger = 0);
  // The finger is at `pos` from `frame` on (ignored while it is up).
  ScriptedTouchSource& MoveTo(uint64_t frame, Vec2 pos, int finger = 0);
  // Down at `from` on `frame`, then `steps` even moves, one a frame, reaching `to` on frame + steps.
  // The finger stays down.
  ScriptedTouchSource& Drag(uint64_t frame, int steps, Vec2 from, Vec2 to, int finger = 0);
  // The finger lifts on `frame` where it is (Ended).
  ScriptedTouchSource& Release(uint64_t frame, int finger = 0);
  // The system takes the touch away on `frame` (Canceled).
  ScriptedTouchSource& Cancel(uint64_t frame, int finger = 0);
  // Down on `frame`, up on the next one.
  ScriptedTouchSource& Tap(uint64_t frame, Vec2 pos, int finger = 0);
  // Exactly these touches on `frame`, phases as given; the fingers' scripts are not consulted that
  // frame and keep their state.
  ScriptedTouchSource& SetFrame(uint64_t frame, std::vector<Touch> touches);

  void Poll(uint64_t frame, std::vector<Touch>& out) override;

 private:
  enum class Kind { Press, Move, Release, Cancel };
  struct Event {
    uint64_t frame;
    int finger;
    Kind kind;
    Vec2 pos;
    bool applied;
  };
  struct Finger {
    int id;
    bool down = false;
    Vec2 pos;
    uint64_t downOrder = 0;  // fingers are reported in the order they went down
    // Per poll.
    bool wasDown = false;
    Vec2 prevPos;
    bool transitioned = false;
    bool deferred = false;
    TouchPhase upPhase = TouchPhase::Ended;
  };

  ScriptedTouchSource& Add(uint64_t frame, int finger, Kind kind, Vec2 pos);
  Finger& FingerOf(int id);

  std::vector<Event> events_;  // sorted by frame, script order within a frame
  size_t firstPending_ = 0;    // events before this one are all applied
  std::vector<Finger> fingers_;
  std::map<uint64_t, std::vector<Touch>> rawFrames_;
  uint64_t downCounter_ = 0;
};

}  // namespace engine
