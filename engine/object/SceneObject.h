#pragma once
// An object of a scene: name, tag, layer, activity, its node and its components.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/object/SceneNode.h"

namespace engine {

class Engine;
using SceneId = int;

class SceneObject : public HandleTarget {
 public:
  SceneObject(Engine& engine, std::string name);
  ~SceneObject() override;
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  Engine& GetEngine() const { return *engine_; }
  SceneNode& Node() { return node_; }
  const SceneNode& Node() const { return node_; }

  const std::string& Name() const { return name_; }
  // Assigns in place: a name no longer than the old one reuses its storage.
  void SetName(std::string_view name) { name_.assign(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int Layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  bool SurvivesSceneLoads() const { return surviveLoads_; }
  // Marks the object's root to survive `Replace` loads (as only roots can).
  void SurviveSceneLoads();
  bool IsDestroyPending() const { return destroyPending_; }
  // A template is a dormant original for clones: never active, never found, no hooks. Its clones
  // are ordinary objects whose root is active.
  bool IsTemplate() const { return template_; }
  void MarkAsTemplate();
  SceneId Scene() const { return scene_; }

  // A system that keeps a list of objects (the UI's) watches the objects it lists and those that
  // may join them: each change that could alter such a list then reaches the engine's systems
  // (EngineSystem::WatchedObjectChanged). An object stays watched once it is.
  void Watch() { watched_ = true; }
  bool IsWatched() const { return watched_; }

  template <class T, class... A>
  T& AddComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *c;
    Attach(std::move(c));
    return ref;
  }
  // Takes ownership and runs the created/enabled hooks if the object is active.
  Component& Attach(std::unique_ptr<Component> component);

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (auto* t = c->template As<T>(); t && !c->IsDestroyed()) return t;
    }
    return nullptr;
  }
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components_) {
      if (auto* t = c->template As<T>(); t && !c->IsDestroyed()) out.push_back(t);
    }
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

 private:
  friend class Engine;
  friend class SceneNode;
  void OnParentChanged();
  void RefreshActivity(bool notify);

  Engine* engine_;
  SceneNode node_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // becomes true when the engine first activates the object
  bool surviveLoads_ = false;
  bool destroyPending_ = false;
  bool template_ = false;
  bool registered_ = false;  // the engine has run its activation
  bool watched_ = false;
  SceneId scene_ = 0;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
  if (includeInactive || activeInHierarchy_) {
    if (T* t = GetComponent<T>()) return t;
  }
  for (SceneNode* child : node_.Children()) {
    if (T* t = child->Object().GetComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <class T>
void SceneObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (includeInactive || activeInHierarchy_) GetComponents<T>(out);
  for (SceneNode* child : node_.Children()) child->Object().GetComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* SceneObject::GetComponentInParent() const {
  for (const SceneNode* n = &node_; n; n = n->Parent()) {
    if (T* t = n->Object().GetComponent<T>()) return t;
  }
  return nullptr;
}

}  // namespace engine
