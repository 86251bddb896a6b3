/*
 * Connects clip data to scene nodes and turns a clip and a time into a pose. Bind resolves track
 * paths into slots, one per node and channel, shared by all clips; a Pose is a pair of arrays
 * parallel to those slots. After Prepare has sized the poses, Sample fills one, Blend mixes two
 * and Write sends one to the nodes. Event receivers are attached separately, so they can be
 * refreshed without binding the tracks again. Tracks and events keep pointers into the clip data,
 * which must outlive the binding.
 */
#include "engine/animation/AnimatorBinding.h"

#include <algorithm>
#include <typeindex>

#include "engine/log/Log.h"
#include "engine/object/SceneObject.h"
#include "engine/reflect/LoadContext.h"
#include "engine/reflect/LoadError.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace {

// Both rotation properties map to one channel, so clips that key a node in different ways still
// share its slot and can be blended.
PoseChannel ChannelOf(ClipProperty p) {
  switch (p) {
    case ClipProperty::LocalPosition: return PoseChannel::Position;
    case ClipProperty::LocalRotation:
    case ClipProperty::LocalEulerAngles: return PoseChannel::Rotation;
    case ClipProperty::LocalScale: return PoseChannel::Scale;
  }
  return PoseChannel::Position;
}

// Event arguments are plain values: they cannot reference scene objects or assets.
class PlainValueContext final : public LoadContext {
 public:
  void ResolveLater(const nlohmann::json&, std::function<HandleTarget*(SceneObject&)>, std::string what,
                    std::function<void(HandleTarget*)>) override {
    // BindEventReceivers catches LoadError, so a bad argument costs a receiver and gives a
    // warning, not a failed load.
    throw LoadError("an animation event argument cannot reference a " + what);
  }
  DataAsset* ResolveAsset(const nlohmann::json&, std::type_index) override {
    throw LoadError("an animation event argument cannot name an asset");
  }
};

}  // namespace

// Walks down one child name at a time and gives null at the first name that is missing. An empty
// path is the root itself, empty parts are skipped, so "Arm//Hand" equals "Arm/Hand", and among
// children of the same name the first wins.
SceneNode* FindNodeByPath(SceneNode& root, std::string_view path) {
  SceneNode* node = &root;
  while (!path.empty() && node) {
    const size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (name.empty()) continue;
    SceneNode* next = nullptr;
    for (SceneNode* c : node->Children()) {
      if (c->Object().Name() == name) {
        next = c;
        break;
      }
    }
    node = next;
  }
  return node;
}

// Finds or creates the slot of a node's channel. The rest values are read from the node when the
// slot is created, so they are whatever pose the node has at that bind. The linear search runs
// only while binding.
int AnimatorBinding::SlotFor(SceneNode& node, PoseChannel channel) {
  for (size_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].channel == channel && slots_[i].node.Get() == &node) return static_cast<int>(i);
  }
  PoseSlot s;
  s.node = NodeRef(node);
  s.channel = channel;
  s.restVector = channel == PoseChannel::Scale ? node.LocalScale() : node.LocalPosition();
  s.restRotation = node.LocalRotation();
  slots_.push_back(s);
  return static_cast<int>(slots_.size()) - 1;
}

void AnimatorBinding::Bind(const std::vector<const AnimationClipData*>& clips, SceneNode& root,
                           const std::string& owner) {
  slots_.clear();
  clips_.clear();
  clips_.reserve(clips.size());
  for (const AnimationClipData* data : clips) {
    Clip c;
    c.data = data;
    c.length = data->Length();
    for (const ClipTrack& t : data->tracks) {
      SceneNode* node = FindNodeByPath(root, t.path);
      if (!node) {
        Log::Warning("Animator on " + owner + ": no node at path '" + t.path + "'");
        continue;
      }
      // Skipped before a slot is made, so a track without keys does not claim its node, and Sample
      // may rely on a first and last key.
      if (t.keys.empty()) continue;
      Track bound;
      bound.slot = SlotFor(*node, ChannelOf(t.property));
      bound.property = t.property;
      bound.keys = &t.keys;
      if (t.property == ClipProperty::LocalRotation) {
        bound.rotations.reserve(t.keys.size());
        // Converted once here, in the same order as the keys, so that Sample can interpolate
        // between ready quaternions.
        for (const ClipKey& k : t.keys) bound.rotations.push_back(Quat::Euler(k.value));
      }
      c.tracks.push_back(std::move(bound));
    }
    for (const AnimationEvent& e : data->events) c.events.push_back({e.time, &e, {}});
    clips_.push_back(std::move(c));
  }
}

void AnimatorBinding::BindEventReceivers(SceneObject& object, const std::string& owner) {
  PlainValueContext ctx;
  for (Clip& clip : clips_) {
    for (Event& ev : clip.events) {
      // Cleared in place: the method runs again when components change, and old receivers must not
      // remain beside the new ones.
      ev.receivers.clear();
      const std::string& method = ev.source->method;
      const nlohmann::json* arg = ev.source->arg.HasValue() ? &ev.source->arg.Value() : nullptr;
      std::string problem;
      for (const auto& component : object.Components()) {
        if (component->IsDestroyed()) continue;
        const Component& c = *component;
        const TypeInfo* type = TypeRegistry::Instance().Find(std::type_index(typeid(c)));
        const MethodDesc* m = type ? type->FindMethod(method) : nullptr;
        // Every live component that has the method becomes a receiver. If one rejects the
        // argument, the others stay bound and the problem is still reported.
        if (!m) continue;
        try {
          ev.receivers.push_back(m->bindPlain(static_cast<HandleTarget*>(component.get()), arg, ctx));
        } catch (const LoadError& e) {
          problem = e.what();
        }
      }
      if (!ev.receivers.empty() && problem.empty()) continue;
      // Each method name is warned about once, even if several clips use it or the receivers are
      // bound again.
      if (std::find(warnedMethods_.begin(), warnedMethods_.end(), method) != warnedMethods_.end()) continue;
      warnedMethods_.push_back(method);
      if (!problem.empty()) {
        Log::Warning("Animator on " + owner + ": animation event " + method + ": " + problem);
      } else {
        Log::Warning("Animator on " + owner + ": no component has a bindable method '" + method +
                     "' for an animation event");
      }
    }
  }
}

// Counts events, not receivers, because the animator's due list holds one entry for each event
// that fires.
int AnimatorBinding::TotalEventCount() const {
  int n = 0;
  for (const Clip& c : clips_) n += static_cast<int>(c.events.size());
  return n;
}

void AnimatorBinding::Prepare(Pose& pose) const {
  pose.vectors.assign(slots_.size(), Vec3{});
  pose.rotations.assign(slots_.size(), Quat::Identity());
}

void AnimatorBinding::Sample(int clip, float time, Pose& out) const {
  for (size_t i = 0; i < slots_.size(); ++i) {
    // Every slot starts from its rest value, so nodes this clip does not key return to rest
    // instead of keeping another clip's pose. A negative clip gives the rest pose alone.
    out.vectors[i] = slots_[i].restVector;
    out.rotations[i] = slots_[i].restRotation;
  }
  if (clip < 0) return;
  for (const Track& t : clips_[static_cast<size_t>(clip)].tracks) {
    const size_t s = static_cast<size_t>(t.slot);
    switch (t.property) {
      case ClipProperty::LocalPosition:
      case ClipProperty::LocalScale: out.vectors[s] = SampleKeys(*t.keys, time); break;
      // The angles are interpolated first and then converted, unlike LocalRotation below, which
      // interpolates between the converted rotations.
      case ClipProperty::LocalEulerAngles: out.rotations[s] = Quat::Euler(SampleKeys(*t.keys, time)); break;
      case ClipProperty::LocalRotation: {
        const std::vector<ClipKey>& keys = *t.keys;
        if (time <= keys.front().time) {
          out.rotations[s] = t.rotations.front();
        } else if (time >= keys.back().time) {
          out.rotations[s] = t.rotations.back();
        } else {
          // Finds the first key later than time; the keys must be in ascending order. The end
          // checks above ensure a key on both sides. With keys at 0, 1 and 3 and time 1.5, b is 2,
          // the span is 2 and u is 0.25.
          const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                             [](float v, const ClipKey& k) { return v < k.time; });
          const size_t b = static_cast<size_t>(next - keys.begin());
          const float span = keys[b].time - keys[b - 1].time;
          const float u = span > 0.0f ? (time - keys[b - 1].time) / span : 1.0f;
          out.rotations[s] = Quat::Slerp(t.rotations[b - 1], t.rotations[b], u);
        }
        break;
      }
    }
  }
}

// A weight of 0 gives a and 1 gives b. All three poses must be prepared for the same slots, since
// entries are matched by index alone.
void AnimatorBinding::Blend(const Pose& a, const Pose& b, float w, Pose& out) {
  for (size_t i = 0; i < out.vectors.size(); ++i) {
    out.vectors[i] = Vec3::LerpUnclamped(a.vectors[i], b.vectors[i], w);
    out.rotations[i] = Quat::Slerp(a.rotations[i], b.rotations[i], w);
  }
}

void AnimatorBinding::Write(const Pose& pose) const {
  for (size_t i = 0; i < slots_.size(); ++i) {
    SceneNode* node = slots_[i].node.Get();
    // A node may be gone since the bind; its slot is then passed over, and the other indices stay
    // valid.
    if (!node) continue;
    switch (slots_[i].channel) {
      case PoseChannel::Position: node->SetLocalPosition(pose.vectors[i]); break;
      case PoseChannel::Rotation: node->SetLocalRotation(pose.rotations[i]); break;
      case PoseChannel::Scale: node->SetLocalScale(pose.vectors[i]); break;
    }
  }
}

}  // namespace engine
