/*
 * Plays scripted finger events as touches. The builder methods insert events in frame order; Poll
 * applies the due ones to a state kept for each finger, then derives its touch by comparing that
 * state before and after. A finger goes down or up at most once in a poll, and events that would
 * break this wait for the next one.
 */
#include "engine/input/ScriptedTouchSource.h"

#include <algorithm>

namespace engine {

ScriptedTouchSource& ScriptedTouchSource::Add(uint64_t frame, int finger, Kind kind, Vec2 pos) {
  // The upper bound places an event after those of the same frame, so calls keep their order.
  auto at = std::upper_bound(events_.begin(), events_.end(), frame,
                             [](uint64_t f, const Event& e) { return f < e.frame; });
  const size_t index = static_cast<size_t>(at - events_.begin());
  events_.insert(at, Event{frame, finger, kind, pos, false});
  // An event placed before the pending mark would otherwise never be looked at. Moving the mark
  // back is harmless, as Poll skips applied events.
  if (index < firstPending_) firstPending_ = index;
  return *this;
}

ScriptedTouchSource& ScriptedTouchSource::Press(uint64_t frame, Vec2 pos, int finger) {
  return Add(frame, finger, Kind::Press, pos);
}

ScriptedTouchSource& ScriptedTouchSource::MoveTo(uint64_t frame, Vec2 pos, int finger) {
  return Add(frame, finger, Kind::Move, pos);
}

// Drag at frame 10 with 4 steps presses at 10 and moves at 11 to 14, a quarter of the way each
// time, ending on the target. The finger stays down until a Release or Cancel.
ScriptedTouchSource& ScriptedTouchSource::Drag(uint64_t frame, int steps, Vec2 from, Vec2 to, int finger) {
  Press(frame, from, finger);
  for (int k = 1; k <= steps; ++k) {
    const float t = static_cast<float>(k) / static_cast<float>(steps);
    MoveTo(frame + static_cast<uint64_t>(k), from + (to - from) * t, finger);
  }
  return *this;
}

ScriptedTouchSource& ScriptedTouchSource::Release(uint64_t frame, int finger) {
  return Add(frame, finger, Kind::Release, {});
}

ScriptedTouchSource& ScriptedTouchSource::Cancel(uint64_t frame, int finger) {
  return Add(frame, finger, Kind::Cancel, {});
}

ScriptedTouchSource& ScriptedTouchSource::Tap(uint64_t frame, Vec2 pos, int finger) {
  Press(frame, pos, finger);
  return Release(frame + 1, finger);
}

ScriptedTouchSource& ScriptedTouchSource::SetFrame(uint64_t frame, std::vector<Touch> touches) {
  rawFrames_[frame] = std::move(touches);
  return *this;
}

ScriptedTouchSource::Finger& ScriptedTouchSource::FingerOf(int id) {
  for (Finger& f : fingers_) {
    if (f.id == id) return f;
  }
  fingers_.push_back(Finger{id});
  return fingers_.back();
}

void ScriptedTouchSource::Poll(uint64_t frame, std::vector<Touch>& out) {
  // A raw frame replaces the scripted events; those due stay pending and are applied at the next
  // poll without one.
  if (auto raw = rawFrames_.find(frame); raw != rawFrames_.end()) {
    out.insert(out.end(), raw->second.begin(), raw->second.end());
    return;
  }
  // Resolve each finger before the events so that FingerOf below cannot invalidate these flags.
  for (size_t i = firstPending_; i < events_.size() && events_[i].frame <= frame; ++i) FingerOf(events_[i].finger);
  for (Finger& f : fingers_) {
    f.wasDown = f.down;
    f.prevPos = f.pos;
    f.transitioned = false;
    f.deferred = false;
  }

  for (size_t i = firstPending_; i < events_.size() && events_[i].frame <= frame; ++i) {
    Event& e = events_[i];
    if (e.applied) continue;
    Finger& f = FingerOf(e.finger);
    if (f.deferred) continue;  // keeps the script's order for this finger
    switch (e.kind) {
      case Kind::Press:
        if (f.down) {
          f.pos = e.pos;  // already down: a press only moves it
        } else if (f.transitioned) {
          // The finger lifted in this poll, so the new press waits; otherwise the lift would never
          // be reported.
          f.deferred = true;
          continue;
        } else {
          f.down = true;
          f.transitioned = true;
          f.pos = e.pos;
          f.downOrder = ++downCounter_;
        }
        break;
      case Kind::Move:
        // Moving a finger that has been up since before this poll uses the event up without
        // effect.
        if (f.down) {
          f.pos = e.pos;
        } else if (f.transitioned) {
          f.deferred = true;
          continue;
        }
        break;
      case Kind::Release:
      case Kind::Cancel:
        if (f.down && f.transitioned) {
          f.deferred = true;  // went down this frame: lifts on the next
          continue;
        }
        if (f.down) {
          f.down = false;
          f.transitioned = true;
          f.upPhase = e.kind == Kind::Cancel ? TouchPhase::Canceled : TouchPhase::Ended;
        }
        break;
    }
    // Deferred events skip this line and hold firstPending_ back, while the flag keeps later
    // events of other fingers from running twice.
    e.applied = true;
  }
  while (firstPending_ < events_.size() && events_[firstPending_].applied) ++firstPending_;

  // The finger that went down first is reported first.
  std::sort(fingers_.begin(), fingers_.end(), [](const Finger& a, const Finger& b) { return a.downOrder < b.downOrder; });
  for (const Finger& f : fingers_) {
    Touch t;
    t.index = f.id;
    t.position = f.pos;
    // A Tap at frame 5, polled every frame, gives Began at 5, Ended at 6 and nothing at 7.
    if (f.down && !f.wasDown) {
      t.phase = TouchPhase::Began;
    } else if (f.down) {
      t.phase = f.pos == f.prevPos ? TouchPhase::Stationary : TouchPhase::Moved;
    } else if (f.wasDown) {
      t.phase = f.upPhase;
    } else {
      continue;
    }
    out.push_back(t);
  }
}

}  // namespace engine
