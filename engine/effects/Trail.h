#pragma once
// A ribbon behind a moving node: while emitting, the node's world position is recorded in the
// late-frame phase whenever it has moved minVertexDistance since the last point; points older than
// `time` seconds of game time drop off. The points live in a ring buffer of fixed capacity (the
// oldest is overwritten when full), so trailing allocates nothing per frame.

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vec3.h"
#include "engine/object/Component.h"

namespace engine {

class Trail : public ComponentOf<Trail> {
 public:
  // Editor fields.
  bool emitting = true;
  float time = 0.5f;               // seconds a point lives
  float width = 0.1f;
  Color color = Color::White();    // at the head; the tail fades to transparent
  float minVertexDistance = 0.05f;
  int capacity = 32;

  Trail() = default;
  // A copy (a cloned object) keeps the settings and starts without points.
  Trail(const Trail& o)
      : ComponentOf<Trail>(o),
        emitting(o.emitting),
        time(o.time),
        width(o.width),
        color(o.color),
        minVertexDistance(o.minVertexDistance),
        capacity(o.capacity) {}

  void Clear() { count_ = 0; }
  int PointCount() const { return count_; }
  // Oldest first.
  Vec3 Point(int i) const { return points_[Slot(i)].position; }
  float PointAge(int i) const;
  // The colour at a point: `color` with its alpha fading over the point's age.
  Color ColorAt(int i) const;

  // Records and drops points for the current game time (the late-frame hook does this).
  void Step(double now);

  void OnCreate() override;
  void OnLateUpdate() override;

 private:
  struct TrailPoint {
    Vec3 position;
    double born = 0.0;
  };
  size_t Slot(int i) const { return (head_ + static_cast<size_t>(i)) % points_.size(); }
  void Reserve();

  std::vector<TrailPoint> points_;
  size_t head_ = 0;  // slot of the oldest point
  int count_ = 0;
  double now_ = 0.0;
};

}  // namespace engine
