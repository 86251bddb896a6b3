#pragma once
// The clips of an animator bound to its nodes: every (node, channel) that some clip of the graph
// keys becomes a pose slot with the node's rest value, taken when binding. A pose holds one value
// per slot; a clip that does not key a slot leaves it at rest, so leaving a state puts what it
// moved back (every keyed node is owned by the animator). Sampling, blending and writing allocate
// nothing.

#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/callback/Callback.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/object/NodeRef.h"

namespace engine {

class SceneObject;

enum class PoseChannel { Position, Rotation, Scale };

struct PoseSlot {
  NodeRef node;
  PoseChannel channel = PoseChannel::Position;
  Vec3 restVector;
  Quat restRotation;
};

// One value per slot: vectors for positions and scales, rotations for rotations.
struct Pose {
  std::vector<Vec3> vectors;
  std::vector<Quat> rotations;
};

class AnimatorBinding {
 public:
  struct Track {
    int slot = -1;
    ClipProperty property = ClipProperty::LocalPosition;
    const std::vector<ClipKey>* keys = nullptr;
    std::vector<Quat> rotations;  // LocalRotation keys as quaternions
  };
  struct Event {
    float time = 0.0f;
    const AnimationEvent* source = nullptr;
    std::vector<Callback<>> receivers;
  };
  struct Clip {
    const AnimationClipData* data = nullptr;
    float length = 1.0f;
    std::vector<Track> tracks;
    std::vector<Event> events;
  };

  // Binds these clips below `root`; a track whose path names no node warns once and is skipped.
  void Bind(const std::vector<const AnimationClipData*>& clips, SceneNode& root, const std::string& owner);
  // Resolves every event's method on the components of `object` (each component whose registered
  // type has a bindable method of that name receives it). Missing receivers warn once per method.
  void BindEventReceivers(SceneObject& object, const std::string& owner);

  int ClipCount() const { return static_cast<int>(clips_.size()); }
  const Clip& ClipAt(int i) const { return clips_[static_cast<size_t>(i)]; }
  int SlotCount() const { return static_cast<int>(slots_.size()); }
  const PoseSlot& SlotAt(int i) const { return slots_[static_cast<size_t>(i)]; }
  int TotalEventCount() const;

  // Sizes a pose buffer for this binding (allocates; call when binding).
  void Prepare(Pose& pose) const;
  // Pose of a clip at a clip time (already wrapped or clamped); clip -1 gives the rest pose.
  void Sample(int clip, float time, Pose& out) const;
  // out = a blended towards b by w.
  static void Blend(const Pose& a, const Pose& b, float w, Pose& out);
  // Writes the pose to the nodes that still exist.
  void Write(const Pose& pose) const;

 private:
  int SlotFor(SceneNode& node, PoseChannel channel);

  std::vector<PoseSlot> slots_;
  std::vector<Clip> clips_;
  std::vector<std::string> warnedMethods_;
};

// The node at a path of child names below root ("" is root itself); null when a name is missing.
SceneNode* FindNodeByPath(SceneNode& root, std::string_view path);

}  // namespace engine
