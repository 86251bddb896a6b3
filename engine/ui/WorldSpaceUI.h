#pragma once
// A UI element that floats over a point of the world (an enemy's health bar): each late frame its
// screen point is the camera's projection of the target's position plus `offset`. Its own UIRect
// (if any) gives its size and pivot; children lay out in it as on a canvas. Behind the camera (at
// or nearer than its near plane) it is hidden with its children. World-space elements draw under
// the screen-space canvases, the farthest first, and do not take touches. With a reference
// resolution its pixels scale with the screen as a canvas's do (a bubble made for a phone keeps its
// share of a small window). One that scales with its node grows and shrinks as the node does (a
// pop-up that swells and fades away).

#include <cstdint>

#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/object/NodeRef.h"
#include "engine/ui/UIRect.h"

namespace engine {

class Camera;

class WorldSpaceUI final : public ComponentOf<WorldSpaceUI> {
 public:
  NodeRef target;          // empty: this node
  Vec3 offset;             // world units added to the target's position
  Ref<Camera> camera;      // empty: the main camera
  float referenceDistance = 0.0f;  // above 0: its size at that depth, smaller farther away
  Vec2 referenceResolution;        // 0 x 0: sizes in screen pixels
  float matchHeight = 0.0f;        // as a canvas's
  bool scaleWithNode = false;      // its size also follows its own node's world scale (x and y)

  // Projects the point again with the camera's current pose.
  void Refresh();

  Vec2 ScreenPoint() const { return screenPoint_; }
  // Distance along the camera's forward (0 without a camera).
  float Depth() const { return depth_; }
  // In front of the camera and active.
  bool IsShown() const;
  // The layout of its rectangle (or of a zero-size one at its point).
  UILayout RootLayout(const UIRect* rect) const;

  uint64_t CreationSequence() const { return sequence_; }

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnLateUpdate() override { Refresh(); }

 private:
  Vec2 screenPoint_;
  float depth_ = 0.0f;
  Vec2 scale_{1.0f, 1.0f};
  bool inFront_ = false;
  uint64_t sequence_ = 0;
};

}  // namespace engine
