#pragma once
// Small builders shared by the animation tests.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/animation/AnimatorGraph.h"
#include "engine/core/Time.h"

namespace engine::test {

// Frame deltas set by the test (a frame that jumps far ahead, say).
class ManualClock final : public Clock {
 public:
  explicit ManualClock(double* step) : step_(step) {}
  double NextFrameDelta() override { return *step_; }

 private:
  double* step_;
};

inline ClipTrack Track(std::string path, ClipProperty property, std::vector<ClipKey> keys) {
  return {std::move(path), property, std::move(keys)};
}

inline AnimatorState State(std::string name, AnimationClipData clip, bool loop = false) {
  AnimatorState s;
  s.name = std::move(name);
  s.inlineClip = std::move(clip);
  s.loop = loop;
  return s;
}

// A clip that holds the node at `path` at one local position for `length` seconds.
inline AnimationClipData HoldAt(std::string path, Vec3 p, float length = 0.5f) {
  AnimationClipData c;
  c.length = length;
  c.tracks.push_back(Track(std::move(path), ClipProperty::LocalPosition, {{0.0f, p}, {length, p}}));
  return c;
}

inline AnimatorParameter Param(std::string name, AnimatorParameterType type) {
  AnimatorParameter p;
  p.name = std::move(name);
  p.type = type;
  return p;
}

inline AnimatorTransition OnTrigger(std::string to, std::string trigger, float duration = 0.0f,
                                    bool toSelf = false) {
  AnimatorTransition t;
  t.anyState = true;
  t.to = std::move(to);
  t.conditions.push_back({std::move(trigger), AnimatorConditionMode::If, 0.0f});
  t.duration = duration;
  t.canTransitionToSelf = toSelf;
  return t;
}

inline AnimatorTransition AtExit(std::string from, std::string to, float exitTime = 1.0f, float duration = 0.0f) {
  AnimatorTransition t;
  t.from = std::move(from);
  t.to = std::move(to);
  t.hasExitTime = true;
  t.exitTime = exitTime;
  t.duration = duration;
  return t;
}

}  // namespace engine::test
