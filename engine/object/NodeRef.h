#pragma once
// A reference to a scene node, held through its object so it reads as empty once the object is gone.

#include "engine/object/Handle.h"
#include "engine/object/SceneObject.h"

namespace engine {

class NodeRef {
 public:
  NodeRef() = default;
  NodeRef(SceneNode* node) : object_(node ? &node->Object() : nullptr) {}
  NodeRef(SceneNode& node) : object_(&node.Object()) {}

  SceneNode* Get() const {
    SceneObject* o = object_.Get();
    return o ? &o->Node() : nullptr;
  }
  SceneNode* operator->() const { return Get(); }
  SceneNode& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const NodeRef& o) const { return object_ == o.object_; }
  Ref<SceneObject>& ObjectRef() { return object_; }

 private:
  Ref<SceneObject> object_;
};

}  // namespace engine
