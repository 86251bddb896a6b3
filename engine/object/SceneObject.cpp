/*
 * Ties an object's activity to its components and child nodes. RefreshActivity combines the
 * object's own flags with its parent's result, has the engine activate or deactivate the
 * components on a change, then goes down to the children; SetActive, MarkAsTemplate and
 * reparenting all go through it.
 */
#include "engine/object/SceneObject.h"

#include "engine/core/Engine.h"

namespace engine {

SceneObject::SceneObject(Engine& engine, std::string name) : engine_(&engine), node_(*this), name_(std::move(name)) {}

SceneObject::~SceneObject() {
  // Release every handle before any member goes, so no reference reads a half-destroyed target.
  for (auto& c : components_) c->ReleaseHandleForDestruction();
  ReleaseHandle();
}

Component& SceneObject::Attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.object_ = this;
  components_.push_back(std::move(component));
  if (watched_) engine_->WatchedObjectChanged(*this);
  // Comes after the owner is set and the list holds the component, so the engine finds it in
  // place.
  engine_->ComponentAttached(c);
  return c;
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActivity(true);
}

void SceneObject::SurviveSceneLoads() {
  SceneObject& root = node_.Root().Object();
  root.surviveLoads_ = true;
}

void SceneObject::MarkAsTemplate() {
  template_ = true;
  RefreshActivity(true);
}

void SceneObject::OnParentChanged() { RefreshActivity(true); }

void SceneObject::RefreshActivity(bool notify) {
  const SceneNode* parent = node_.Parent();
  const bool parentActive = parent ? parent->Object().activeInHierarchy_ : true;
  const bool now = registered_ && activeSelf_ && parentActive && !template_;
  if (now != activeInHierarchy_) {
    activeInHierarchy_ = now;
    if (watched_) engine_->WatchedObjectChanged(*this);
    if (notify) {
      // Indexed, with the size read again each pass, since a hook may attach components and
      // reallocate the vector.
      for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (c.IsDestroyed()) continue;
        if (now) {
          engine_->ActivateComponent(c);
        } else {
          engine_->DeactivateComponent(c);
        }
        // A hook may have changed this object's activity again; the nested call did the rest.
        if (activeInHierarchy_ != now) return;
      }
    }
  }
  // Comes after this object's own flag is settled, as each child reads it.
  for (size_t i = 0; i < node_.Children().size(); ++i) node_.Children()[i]->Object().RefreshActivity(notify);
}

}  // namespace engine
