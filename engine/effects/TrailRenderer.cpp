/*
 * Records the node's path as time-stamped points in a ring buffer. Step does the work in each late
 * frame: it drops expired points at the head, then appends the current position if it lies far
 * enough from the newest one. Ages and colours are measured against the time of the last Step.
 */
#include "engine/effects/TrailRenderer.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/math/MathUtil.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

void TrailRenderer::Reserve() {
  const size_t n = static_cast<size_t>(std::max(capacity, 2));
  // A changed capacity discards the trail.
  if (points_.size() == n) return;
  points_.assign(n, TrailPoint{});
  head_ = 0;
  count_ = 0;
}

void TrailRenderer::OnCreate() { Reserve(); }

float TrailRenderer::PointAge(int i) const { return static_cast<float>(now_ - points_[Slot(i)].born); }

Color TrailRenderer::ColorAt(int i) const {
  Color c = color;
  // A time of 0 or less yields alpha 0 instead of a division by zero.
  c.a *= 1.0f - math::Clamp01(time > 0.0f ? PointAge(i) / time : 1.0f);
  return c;
}

void TrailRenderer::Step(double now) {
  Reserve();
  now_ = now;
  // Points are stored oldest first, so the loop can stop at the first young one.
  while (count_ > 0 && now - points_[head_].born >= static_cast<double>(time)) {
    head_ = (head_ + 1) % points_.size();
    --count_;
  }
  if (!emitting) return;
  const Vec3 p = Node().Position();
  if (count_ > 0) {
    const Vec3 last = Point(count_ - 1);
    if ((p - last).SqrMagnitude() < minVertexDistance * minVertexDistance) return;
  }
  if (count_ == static_cast<int>(points_.size())) {
    head_ = (head_ + 1) % points_.size();
    --count_;
  }
  points_[Slot(count_)] = {p, now};
  ++count_;
}

void TrailRenderer::OnLateUpdate() { Step(GetEngine().GetTime().GameTime()); }

const RegisterComponent<TrailRenderer> kTrailRendererType{"TrailRenderer", [](auto& t) {
  t.Field("emitting", &TrailRenderer::emitting);
  t.Field("time", &TrailRenderer::time);
  t.Field("width", &TrailRenderer::width);
  t.Field("color", &TrailRenderer::color);
  t.Field("minVertexDistance", &TrailRenderer::minVertexDistance);
  t.Field("capacity", &TrailRenderer::capacity);
}};

}  // namespace engine
