/*
 * Points sit in a ring: head_ is the oldest slot and count_ the number in use. Each late frame
 * Step drops expired points at the head, then may add one behind the newest. Ages and colours are
 * measured against the time of the latest Step.
 */
#include "engine/effects/Trail.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/math/MathUtil.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

void Trail::Reserve() {
  // A changed capacity empties the trail; an unchanged one returns at once, so Step can call this
  // every frame. Slot divides by this size, hence at least 2.
  const size_t n = static_cast<size_t>(std::max(capacity, 2));
  if (points_.size() == n) return;
  points_.assign(n, TrailPoint{});
  head_ = 0;
  count_ = 0;
}

void Trail::OnCreate() { Reserve(); }

float Trail::PointAge(int i) const { return static_cast<float>(now_ - points_[Slot(i)].born); }

Color Trail::ColorAt(int i) const {
  Color c = color;
  // With time 0.5, a point aged 0.125 s keeps 75% of the alpha.
  c.a *= 1.0f - math::Clamp01(time > 0.0f ? PointAge(i) / time : 1.0f);
  return c;
}

void Trail::Step(double now) {
  Reserve();
  now_ = now;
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
  // Dropping the oldest first makes Slot(count_) land on the slot just freed.
  if (count_ == static_cast<int>(points_.size())) {
    head_ = (head_ + 1) % points_.size();
    --count_;
  }
  points_[Slot(count_)] = {p, now};
  ++count_;
}

void Trail::OnLateUpdate() { Step(GetEngine().GetTime().GameTime()); }

const RegisterComponent<Trail> kTrailType{"Trail", [](auto& t) {
  t.Field("emitting", &Trail::emitting, "Record the node's positions (off: no new points; old ones still drop off)");
  t.Field("time", &Trail::time, "Seconds of game time a point lives");
  t.Field("width", &Trail::width, "Ribbon width, world units");
  t.Field("color", &Trail::color, "Colour at the head; the tail fades to transparent");
  t.Field("minVertexDistance", &Trail::minVertexDistance,
      "Distance the node must move before a new point is recorded, world units");
  t.Field("capacity", &Trail::capacity, "Most points kept (at least 2); the oldest is overwritten when full");
}};

}  // namespace engine
