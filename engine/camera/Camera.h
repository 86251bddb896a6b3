#pragma once
// A view into the scene from its node: perspective (vertical field of view) or orthographic (half
// the view's height in world units). Camera space is the node's: x right, y up, z forward; the
// screen has its origin at the bottom left, x right, y up, in pixels. The node's scale is ignored.
// The screen size is the engine's Input screen unless the camera is given a size of its own.

#include <cstdint>

#include "engine/camera/Mat4.h"
#include "engine/camera/Ray.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/object/Component.h"

namespace engine {

class Engine;

class Camera final : public ComponentOf<Camera> {
 public:
  static constexpr const char* kMainCameraTag = "MainCamera";

  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view's height
  float depth = 0.0f;             // cameras draw in increasing depth
  // An overlay camera draws only the sprites of its own node's subtree, over the main camera's
  // picture (on-screen controls kept in the camera's local units); no other camera draws them, and
  // it is never the main camera.
  bool overlay = false;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};

  // The first active camera tagged "MainCamera", else the first active camera (creation order),
  // overlay cameras left out; null when there is none.
  static Camera* Main(const Engine& engine);

  // A size of its own (0 x 0 follows the screen again).
  void SetPixelSize(int width, int height);
  int PixelWidth() const;
  int PixelHeight() const;
  float Aspect() const;

  // The ray from the near plane through a screen point.
  Ray ScreenPointToRay(Vec2 screen) const;
  // Pixels (x, y) and z = depth along the camera's forward in world units. Points behind the camera
  // have z <= 0 (their x and y are mirrored, as with any perspective projection).
  Vec3 WorldToScreenPoint(Vec3 world) const;
  // (x, y) pixels at depth z along the camera's forward.
  Vec3 ScreenToWorldPoint(Vec3 screenAndDepth) const;
  // As the screen versions, with x and y as fractions of the view (0..1).
  Vec3 WorldToViewportPoint(Vec3 world) const;
  Vec3 ViewportToWorldPoint(Vec3 viewportAndDepth) const;

  // World to camera space (rigid, from the node's position and rotation).
  Mat4 ViewMatrix() const;
  // Camera space to clip space: x, y and z within -w..w are in view, z = -w at the near plane and
  // w at the far plane, w = depth for perspective (as OpenGL takes it).
  Mat4 ProjectionMatrix() const;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

  uint64_t CreationSequence() const { return sequence_; }

 private:
  // View half extents at depth 1 (perspective) or absolute (orthographic).
  Vec2 HalfExtents() const;

  int width_ = 0;
  int height_ = 0;
  uint64_t sequence_ = 0;
};

}  // namespace engine
