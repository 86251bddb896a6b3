/*
 * Computes world position, rotation and scale by recursing up the parents on each call, with
 * nothing cached. World setters convert to the parent's space and store through Assign, which
 * raises the change count only when the bits differ. SetParent and DetachFromParent keep parent_
 * and the parent's children_ in agreement.
 */
#include "engine/object/SceneNode.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/object/SceneObject.h"

namespace engine {
namespace {

// An axis with zero scale gives 0 instead of infinity or NaN: (6, 4, 2) by (2, 0, 1) is (3, 0, 2).
Vec3 DivideSafe(Vec3 v, Vec3 s) {
  return {s.x != 0.0f ? v.x / s.x : 0.0f, s.y != 0.0f ? v.y / s.y : 0.0f, s.z != 0.0f ? v.z / s.z : 0.0f};
}

}  // namespace

Vec3 SceneNode::Position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

Quat SceneNode::Rotation() const {
  return parent_ ? (parent_->Rotation() * localRotation_).Normalized() : localRotation_;
}

Vec3 SceneNode::LossyScale() const {
  return parent_ ? Vec3::Scale(parent_->LossyScale(), localScale_) : localScale_;
}

void SceneNode::SetPosition(Vec3 p) { Assign(localPosition_, parent_ ? parent_->InverseTransformPoint(p) : p); }

void SceneNode::SetRotation(Quat q) {
  Assign(localRotation_, parent_ ? (parent_->Rotation().Inverse() * q).Normalized() : q.Normalized());
}

void SceneNode::SetPositionAndRotation(Vec3 p, Quat q) {
  SetPosition(p);
  SetRotation(q);
}

void SceneNode::RotateAroundWorldAxis(Vec3 axis, float degrees) {
  SetRotation(Quat::AngleAxis(degrees, axis) * Rotation());
}

Vec3 SceneNode::TransformPoint(Vec3 p) const {
  // Scale, then rotation, then offset: for an unrotated node at x = 1 with scale 2, x = 3 becomes
  // 7 in the parent.
  const Vec3 inParent = localPosition_ + localRotation_ * Vec3::Scale(localScale_, p);
  return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

Vec3 SceneNode::InverseTransformPoint(Vec3 p) const {
  // Undoes the outermost ancestor first, then this node's offset, rotation and scale: 7 goes back
  // to 6, then to 3.
  const Vec3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
  return DivideSafe(localRotation_.Inverse() * (inParent - localPosition_), localScale_);
}

Vec3 SceneNode::TransformVector(Vec3 v) const {
  const Vec3 inParent = localRotation_ * Vec3::Scale(localScale_, v);
  return parent_ ? parent_->TransformVector(inParent) : inParent;
}

Vec3 SceneNode::InverseTransformVector(Vec3 v) const {
  const Vec3 inParent = parent_ ? parent_->InverseTransformVector(v) : v;
  return DivideSafe(localRotation_.Inverse() * inParent, localScale_);
}

void SceneNode::SetParent(SceneNode* parent, bool keepWorld) {
  if (parent == parent_ || parent == this) return;
  if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
  // Read before detaching, since all three depend on the old parent.
  const Vec3 worldPos = Position();
  const Quat worldRot = Rotation();
  const Vec3 worldScale = LossyScale();
  DetachFromParent();
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (keepWorld) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    Assign(localScale_, parent_ ? DivideSafe(worldScale, parent_->LossyScale()) : worldScale);
  }
  // Counted even when no local value changed, since a new parent alone can move the node in the
  // world.
  changed_ = ++detail::g_nodeChanges;
  if (object_->IsWatched() || (parent_ && parent_->object_->IsWatched()))
    object_->GetEngine().WatchedObjectChanged(*object_);
  object_->OnParentChanged();
}

void SceneNode::DetachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
  changed_ = ++detail::g_nodeChanges;
}

int SceneNode::SiblingIndex() const {
  if (!parent_) return 0;
  const auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

SceneNode& SceneNode::Root() {
  SceneNode* n = this;
  while (n->parent_) n = n->parent_;
  return *n;
}

bool SceneNode::IsChildOf(const SceneNode& ancestor) const {
  for (const SceneNode* n = parent_; n; n = n->parent_) {
    if (n == &ancestor) return true;
  }
  return false;
}

SceneNode* SceneNode::Find(std::string_view name) const {
  // Each child is tested before its own descendants, and its whole subtree before the next
  // sibling; this node itself is not tested.
  for (SceneNode* c : children_) {
    if (c->Object().Name() == name) return c;
    if (SceneNode* found = c->Find(name)) return found;
  }
  return nullptr;
}

}  // namespace engine
