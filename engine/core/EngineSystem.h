#pragma once
// A service that takes part in the frame (input, physics, navigation, animation, drawing). The engine
// calls its systems in the order they were added, at fixed points of the frame.

namespace engine {

class Component;
class SceneObject;

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // After the components' fixed hooks, once per fixed step of h game seconds.
  virtual void FixedStep(float /*h*/) {}
  // Before the first-frame and every-frame hooks.
  virtual void ReadInput() {}
  // After routines were resumed: animators and navigation agents advance here.
  virtual void Advance(float /*gameDelta*/) {}
  // After the late-frame hooks.
  virtual void Draw() {}
  // An object is about to be destroyed (its components' destroyed hooks already ran).
  virtual void ObjectDestroyed(SceneObject&) {}
  // A watched object (SceneObject::Watch) changed in a way a list of objects would show: its
  // activity, a component added, enabled, disabled or marked for destruction, a new parent or
  // child, or itself marked for destruction.
  virtual void WatchedObjectChanged(SceneObject&) {}
  // A component of a watched object is about to be freed on its own (the object stays).
  virtual void WatchedComponentRemoved(Component&) {}
  // A scene finished loading and its objects have been created.
  virtual void SceneLoaded(int /*sceneId*/) {}
};

}  // namespace engine
