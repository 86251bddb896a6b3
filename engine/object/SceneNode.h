#pragma once
// Position, rotation and scale of a scene object, local to its parent, with the parent and children.
// World values are computed from the chain of parents on demand, so nothing is ever stale.

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace engine {

class SceneObject;

namespace detail {
// The process-wide count of node changes (main thread only, like the scene).
inline uint64_t g_nodeChanges = 0;
template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace detail

class SceneNode {
 public:
  explicit SceneNode(SceneObject& owner) : object_(&owner), changed_(++detail::g_nodeChanges) {}
  SceneNode(const SceneNode&) = delete;
  SceneNode& operator=(const SceneNode&) = delete;

  SceneObject& Object() const { return *object_; }

  Vec3 LocalPosition() const { return localPosition_; }
  Quat LocalRotation() const { return localRotation_; }
  Vec3 LocalScale() const { return localScale_; }
  Vec3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalPosition(Vec3 p) { Assign(localPosition_, p); }
  void SetLocalRotation(Quat q) { Assign(localRotation_, q.Normalized()); }
  void SetLocalScale(Vec3 s) { Assign(localScale_, s); }
  void SetLocalEulerAngles(Vec3 deg) { Assign(localRotation_, Quat::Euler(deg)); }

  Vec3 Position() const;
  Quat Rotation() const;
  Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
  // Product of the scales down the chain; exact only without rotated non-uniform scale.
  Vec3 LossyScale() const;
  void SetPosition(Vec3 p);
  void SetRotation(Quat q);
  void SetEulerAngles(Vec3 deg) { SetRotation(Quat::Euler(deg)); }
  void SetPositionAndRotation(Vec3 p, Quat q);

  Vec3 Forward() const { return Rotation() * Vec3::Forward(); }
  Vec3 Right() const { return Rotation() * Vec3::Right(); }
  Vec3 Up() const { return Rotation() * Vec3::Up(); }

  void Translate(Vec3 delta) { SetPosition(Position() + delta); }
  // Turns about a world axis through the node's own position.
  void RotateAroundWorldAxis(Vec3 axis, float degrees);

  // Local space <-> world space. A point carries position, rotation and scale; a direction only the
  // rotation; a vector rotation and scale, no position.
  Vec3 TransformPoint(Vec3 p) const;
  Vec3 InverseTransformPoint(Vec3 p) const;
  Vec3 TransformDirection(Vec3 d) const { return Rotation() * d; }
  Vec3 InverseTransformDirection(Vec3 d) const { return Rotation().Inverse() * d; }
  Vec3 TransformVector(Vec3 v) const;
  Vec3 InverseTransformVector(Vec3 v) const;

  SceneNode* Parent() const { return parent_; }
  // With keepWorld, the world position, rotation and scale stay as they are.
  void SetParent(SceneNode* parent, bool keepWorld = true);
  const std::vector<SceneNode*>& Children() const { return children_; }
  int ChildCount() const { return static_cast<int>(children_.size()); }
  SceneNode* Child(int i) const { return children_[static_cast<size_t>(i)]; }
  int SiblingIndex() const;
  SceneNode& Root();
  bool IsChildOf(const SceneNode& ancestor) const;
  // The first descendant (depth first) whose object has this name.
  SceneNode* Find(std::string_view name) const;

  // Changes are counted: a node's local position, rotation, scale or parent changed (to other
  // bits) at the count it holds. Whether anything that places this node in the world changed
  // since a count is then a walk up the parents comparing counts, with no transform computed.
  static uint64_t ChangeCount() { return detail::g_nodeChanges; }
  bool UnchangedSince(uint64_t count) const {
    for (const SceneNode* n = this; n; n = n->parent_) {
      if (n->changed_ > count) return false;
    }
    return true;
  }

 private:
  friend class SceneObject;
  friend class Engine;
  void DetachFromParent();
  template <class T>
  void Assign(T& field, const T& value) {
    if (detail::SameBits(field, value)) return;
    field = value;
    changed_ = ++detail::g_nodeChanges;
  }

  SceneObject* object_;
  SceneNode* parent_ = nullptr;
  std::vector<SceneNode*> children_;
  Vec3 localPosition_;
  Quat localRotation_;
  Vec3 localScale_ = Vec3::One();
  uint64_t changed_;
};

}  // namespace engine
