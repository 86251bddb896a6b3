#pragma once
// A clip: keyed local position, rotation and scale of nodes below the animator's node, and events.
// A track names its node by a path of child names relative to the animator's node ("Glove/Fist";
// empty for the animator's node itself). Keys are {time, value}, blended linearly between
// neighbours and held before the first and after the last. Rotation keys hold Euler angles in
// degrees: `LocalRotation` tracks turn along the shorter arc between keys (spherical blend), while
// `LocalEulerAngles` tracks blend each angle, so a key pair 0 -> 360 spins a full turn.
//
// A clip is either a data asset (AnimationClip, shared by animators) or written inline in a state.

#include <string>
#include <vector>

#include "engine/animation/AnimationEvent.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/reflect/DataAsset.h"

namespace engine {

enum class ClipProperty { LocalPosition, LocalRotation, LocalEulerAngles, LocalScale };

struct ClipKey {
  float time = 0.0f;
  Vec3 value;

  // A rotation key from a quaternion (stored as its Euler angles).
  static ClipKey Rotation(float t, Quat q) { return {t, q.EulerAngles()}; }
};

struct ClipTrack {
  std::string path;
  ClipProperty property = ClipProperty::LocalPosition;
  std::vector<ClipKey> keys;  // in time order
};

struct AnimationClipData {
  // Seconds; 0 takes the time of the last key or event.
  float length = 0.0f;
  std::vector<ClipTrack> tracks;
  std::vector<AnimationEvent> events;

  // The playing length: never below a millisecond, so normalised time is always defined.
  float Length() const;
  bool IsEmpty() const { return length <= 0.0f && tracks.empty() && events.empty(); }
};

class AnimationClip : public DataAsset, public AnimationClipData {
 public:
  // Refuses a negative or non-finite length with a LoadError.
  void OnLoaded() override;
};

// The value of a track's keys at time t (held outside the keyed range).
Vec3 SampleKeys(const std::vector<ClipKey>& keys, float t);

}  // namespace engine
