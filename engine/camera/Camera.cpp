/*
 * Places a camera in the scene and converts points between world, viewport and screen space.
 * Enabled cameras enter a per-engine list that the main camera lookup scans. Conversions and
 * matrices read the node's position and rotation on each call, so nothing needs refreshing after a
 * move. They share one half-extents calculation, which keeps picking rays, projected points and
 * the projection matrix in agreement. The screen versions only scale by the pixel size around the
 * viewport ones.
 */
#include "engine/camera/Camera.h"

#include <cmath>
#include <string>

#include "engine/camera/CameraList.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/math/MathUtil.h"
#include "engine/object/SceneNode.h"
#include "engine/object/SceneObject.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace {

// Counts across all engines of the process; the increment comes first, so 0 stays the value of a
// camera whose created hook has not run.
uint64_t g_cameraSequence = 0;

// Keeps a perspective divide finite for points in the camera's plane.
float SafeDepth(float z) {
  constexpr float kMin = 1e-7f;
  if (std::fabs(z) >= kMin) return z;
  // Keeps the sign, so a point just behind the camera still mirrors; exactly 0 counts as in front.
  return z < 0.0f ? -kMin : kMin;
}

}  // namespace

const RegisterComponent<Camera> kCameraType{"Camera", [](auto& t) {
  t.Field("fieldOfView", &Camera::fieldOfView, "Vertical field of view in degrees (perspective only)");
  t.Field("nearClipPlane", &Camera::nearClipPlane, "Distance of the near clipping plane, world units");
  t.Field("farClipPlane", &Camera::farClipPlane, "Distance of the far clipping plane, world units");
  t.Field("orthographic", &Camera::orthographic, "Orthographic view (no perspective) instead of perspective");
  t.Field("orthographicSize", &Camera::orthographicSize, "Half the view's height in world units (orthographic only)");
  t.Field("depth", &Camera::depth, "Drawing order: cameras draw in increasing depth");
  t.Field("overlay", &Camera::overlay,
      "Draw only this node's subtree's sprites, over the main picture; never the main camera");
  t.Field("backgroundColor", &Camera::backgroundColor, "Colour the window clears to behind the scene");
}};

Camera* Camera::Main(const Engine& engine) {
  const CameraList* list = engine.Service<CameraList>();
  if (!list) return nullptr;
  Camera* first = nullptr;
  for (Camera* c : list->Cameras()) {
    if (c->overlay || !c->IsActiveAndEnabled() || c->Object().IsDestroyPending()) continue;
    if (c->Object().CompareTag(kMainCameraTag)) return c;
    // Only a fallback: the scan goes on, since a tagged camera may come later in the list.
    if (!first) first = c;
  }
  return first;
}

void Camera::OnCreate() { sequence_ = ++g_cameraSequence; }

void Camera::OnEnable() { CameraList::Of(GetEngine()).Add(*this); }

void Camera::OnDisable() {
  if (CameraList* list = GetEngine().Service<CameraList>()) list->Remove(*this);
}

void Camera::SetPixelSize(int width, int height) {
  // Zero is accepted only as a pair: 0x600 is refused and the earlier size stays, while 0x0
  // returns to the screen size.
  if (width < 0 || height < 0 || (width == 0) != (height == 0)) {
    Log::Warning("Camera.SetPixelSize: refused " + std::to_string(width) + "x" + std::to_string(height));
    return;
  }
  width_ = width;
  height_ = height;
}

int Camera::PixelWidth() const { return width_ > 0 ? width_ : Input::ScreenSizeOf(GetEngine()).x; }

int Camera::PixelHeight() const { return height_ > 0 ? height_ : Input::ScreenSizeOf(GetEngine()).y; }

float Camera::Aspect() const { return static_cast<float>(PixelWidth()) / static_cast<float>(PixelHeight()); }

// The vertical extent is fixed and the width follows the aspect. At 60 degrees and 16:9, y is
// tan(30) = 0.577 and x is 1.026.
Vec2 Camera::HalfExtents() const {
  const float aspect = Aspect();
  if (orthographic) return {orthographicSize * aspect, orthographicSize};
  const float t = std::tan(fieldOfView * 0.5f * math::kDegToRad);
  return {t * aspect, t};
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
  const Vec3 v = {screen.x / static_cast<float>(PixelWidth()), screen.y / static_cast<float>(PixelHeight()), 0.0f};
  const Vec2 h = HalfExtents();
  // Fractions 0..1 become -1..1 about the centre: pixel 480 of 1920 is 0.25, giving -0.5.
  const float u = v.x * 2.0f - 1.0f;
  const float w = v.y * 2.0f - 1.0f;
  const SceneNode& n = Node();
  const Quat q = n.Rotation();
  Ray ray;
  if (orthographic) {
    // Orthographic rays are parallel, so the screen point shifts the origin and not the direction.
    ray.origin = n.Position() + q * Vec3{u * h.x, w * h.y, nearClipPlane};
    ray.direction = q * Vec3::Forward();
  } else {
    const Vec3 through{u * h.x, w * h.y, 1.0f};
    // Scaled before normalising: with z at 1, this lands on the near plane itself, even towards
    // the corners.
    ray.origin = n.Position() + q * (through * nearClipPlane);
    ray.direction = (q * through).Normalized();
  }
  return ray;
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  const SceneNode& n = Node();
  const Vec3 local = n.Rotation().Inverse() * (world - n.Position());
  const Vec2 h = HalfExtents();
  float x = local.x / h.x;
  float y = local.y / h.y;
  if (!orthographic) {
    // Only the divisor is clamped; the returned z stays the true depth.
    const float z = SafeDepth(local.z);
    x /= z;
    y /= z;
  }
  return {(x + 1.0f) * 0.5f, (y + 1.0f) * 0.5f, local.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  const Vec3 v = WorldToViewportPoint(world);
  return {v.x * static_cast<float>(PixelWidth()), v.y * static_cast<float>(PixelHeight()), v.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
  const Vec2 h = HalfExtents();
  const float u = viewport.x * 2.0f - 1.0f;
  const float w = viewport.y * 2.0f - 1.0f;
  const float d = viewport.z;
  // Multiplying by the depth undoes the perspective division, so at depth 0 every viewport point
  // gives the camera's position.
  const Vec3 local = orthographic ? Vec3{u * h.x, w * h.y, d} : Vec3{u * h.x * d, w * h.y * d, d};
  const SceneNode& n = Node();
  return n.Position() + n.Rotation() * local;
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  return ViewportToWorldPoint(
      {screen.x / static_cast<float>(PixelWidth()), screen.y / static_cast<float>(PixelHeight()), screen.z});
}

Mat4 Camera::ViewMatrix() const {
  const SceneNode& n = Node();
  const Quat inv = n.Rotation().Inverse();
  return Mat4::Rotation(inv) * Mat4::Translation(-n.Position());
}

Mat4 Camera::ProjectionMatrix() const {
  const Vec2 h = HalfExtents();
  const float n = nearClipPlane;
  const float f = farClipPlane;
  Mat4 p;
  p(0, 0) = 1.0f / h.x;
  p(1, 1) = 1.0f / h.y;
  if (orthographic) {
    // Maps z = n to -1 and z = f to 1, so the two planes must differ.
    p(2, 2) = 2.0f / (f - n);
    p(2, 3) = -(f + n) / (f - n);
    p(3, 3) = 1.0f;
  } else {
    p(2, 2) = (f + n) / (f - n);
    p(2, 3) = -2.0f * f * n / (f - n);
    // Copies the depth into w. At z = n the row above gives -n, and -n / n = -1; at z = f it gives
    // f / f = 1.
    p(3, 2) = 1.0f;
  }
  return p;
}

}  // namespace engine
