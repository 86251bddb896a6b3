/*
 * Works out how long a clip plays, samples a track's keys at a time, and registers the clip types
 * and their fields for reflection. Length and SampleKeys both rely on keys being in time order and
 * do not sort them. The registrations are namespace-scope objects, initialised from top to bottom.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>

#include "engine/animation/AnimatorGraphCheck.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

float AnimationClipData::Length() const {
  // A positive length wins even if keys or events lie beyond it. Otherwise the latest key or event
  // sets it: keys ending at 1.2 and an event at 1.5 give 1.5. Only each track's last key is read,
  // which is why key order matters.
  float l = length;
  if (l <= 0.0f) {
    for (const ClipTrack& t : tracks) {
      if (!t.keys.empty()) l = std::max(l, t.keys.back().time);
    }
    for (const AnimationEvent& e : events) l = std::max(l, e.time);
  }
  return std::max(l, 0.001f);
}

// Blends each component on its own, so Euler keys 0 and 360 give 180 halfway, not the shorter arc.
// A track without keys yields a zero-argument Vec3.
Vec3 SampleKeys(const std::vector<ClipKey>& keys, float t) {
  if (keys.empty()) return {};
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  // The two returns above leave t strictly inside the keyed range, so both neighbours exist. With
  // keys at 0, 1, 1 and 2, t = 1 finds the key at 2 and blends from the second key at 1, so a
  // repeated time acts as a jump.
  const auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const ClipKey& k) { return v < k.time; });
  const ClipKey& b = *next;
  const ClipKey& a = *(next - 1);
  const float span = b.time - a.time;
  // Keys at 1 and 3 with t = 1.5 give u = 0.5 / 2 = 0.25.
  const float u = span > 0.0f ? (t - a.time) / span : 1.0f;
  return Vec3::LerpUnclamped(a.value, b.value, u);
}

const RegisterEnum<ClipProperty> kClipPropertyType{"ClipProperty",
                                                   {{"LocalPosition", ClipProperty::LocalPosition},
                                                    {"LocalRotation", ClipProperty::LocalRotation},
                                                    {"LocalEulerAngles", ClipProperty::LocalEulerAngles},
                                                    {"LocalScale", ClipProperty::LocalScale}}};

const RegisterRecord<ClipKey> kClipKeyType{"ClipKey", [](auto& t) {
  t.Field("time", &ClipKey::time, "Seconds into the clip");
  t.Field("value", &ClipKey::value,
      "The keyed value: position, Euler angles in degrees, or scale; blended linearly to the next key");
}};

const RegisterRecord<ClipTrack> kClipTrackType{"ClipTrack", [](auto& t) {
  t.Field("path", &ClipTrack::path,
      "Child names from the animator's node to the keyed node (\"Glove/Fist\"; empty: the animator's node)");
  t.Field("property", &ClipTrack::property,
      "What the track keys: local position, rotation (shorter arc), Euler angles (per angle) or scale");
  t.Field("keys", &ClipTrack::keys, "The track's keys, in time order; held before the first and after the last");
}};

const RegisterRecord<AnimationEvent> kAnimationEventType{"AnimationEvent", [](auto& t) {
  t.Field("time", &AnimationEvent::time, "Seconds into the clip at which the event is called");
  t.Field("method", &AnimationEvent::method, "Bindable method of a component on the animator's object");
  t.Field("arg", &AnimationEvent::arg,
      "Argument passed to a method with one parameter, read like a scene file's event argument");
}};

const RegisterRecord<AnimationClipData> kAnimationClipDataType{"AnimationClipData", [](auto& t) {
  t.Field("length", &AnimationClipData::length, "Seconds the clip plays; 0 takes the time of the last key or event");
  t.Field("tracks", &AnimationClipData::tracks, "The keyed node properties");
  t.Field("events", &AnimationClipData::events, "Calls made at times of the clip, once per pass through their time");
}};

void AnimationClip::OnLoaded() { CheckClipLength(*this); }

// Registered after its record, in this file, so that it inherits the record's fields.
const RegisterAsset<AnimationClip> kAnimationClipType{"AnimationClip",
                                                      [](auto& t) { t.template Inherit<AnimationClipData>(); }};

}  // namespace engine
