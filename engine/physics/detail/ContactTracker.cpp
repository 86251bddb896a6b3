/*
 * Turns Bullet's contact manifolds into enter and exit events. Update collects the touching pairs
 * as sorted keys, walks them side by side with the previous set, and then swaps the two sets for
 * the next call. The events last until the next Update. Forget has to run for a destroyed body
 * before that, since the remembered pairs hold slot indices without generations.
 */
#include "engine/physics/detail/ContactTracker.h"

#include <algorithm>

#include "engine/physics/detail/BulletConvert.h"

namespace engine::detail {
namespace {

// Points kept within the breaking distance but apart are not a touch.
bool IsTouching(const btPersistentManifold& m) {
  for (int i = 0; i < m.getNumContacts(); ++i) {
    if (m.getContactPoint(i).getDistance() <= 0.0f) return true;
  }
  return false;
}

// The generation is read when the event is made, so the id names whatever body holds the slot at
// that moment.
PhysicsBodyId IdOf(const std::vector<BodyRecord>& bodies, uint32_t index) { return {index, bodies[index].generation}; }

}  // namespace

// This is starting room, not a limit: the vectors grow when more pairs touch.
ContactTracker::ContactTracker() {
  constexpr size_t kPairRoom = 512;
  previous_.reserve(kPairRoom);
  current_.reserve(kPairRoom);
  enters_.reserve(kPairRoom / 2);
  exits_.reserve(kPairRoom / 2);
}

void ContactTracker::Update(btDispatcher& dispatcher, const std::vector<BodyRecord>& bodies) {
  current_.clear();
  enters_.clear();
  exits_.clear();

  const int count = dispatcher.getNumManifolds();
  for (int i = 0; i < count; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    if (!IsTouching(*m)) continue;
    const auto a = static_cast<uint32_t>(m->getBody0()->getUserIndex());
    const auto b = static_cast<uint32_t>(m->getBody1()->getUserIndex());
    // The manifold index holds only within this Update; from previous_ only the keys are used.
    current_.push_back({Key(a, b), i});
  }
  // Should a pair own several manifolds, the first one speaks for it.
  std::sort(current_.begin(), current_.end(),
            [](const Touch& x, const Touch& y) { return x.key != y.key ? x.key < y.key : x.manifold < y.manifold; });
  current_.erase(
      std::unique(current_.begin(), current_.end(), [](const Touch& x, const Touch& y) { return x.key == y.key; }),
      current_.end());

  // Both lists are sorted and free of duplicates, so one pass finds the differences. With previous
  // keys 3, 5 and current keys 5, 8, key 3 becomes an exit, 5 passes silently and 8 becomes an
  // enter.
  size_t p = 0;
  size_t c = 0;
  while (p < previous_.size() || c < current_.size()) {
    if (c < current_.size() && (p == previous_.size() || current_[c].key < previous_[p].key)) {
      AddEnter(*dispatcher.getManifoldByIndexInternal(current_[c].manifold), current_[c].key, bodies);
      ++c;
    } else if (c == current_.size() || previous_[p].key < current_[c].key) {
      AddExit(previous_[p].key, bodies);
      ++p;
    } else {
      ++p;
      ++c;
    }
  }
  previous_.swap(current_);
}

// Erasing keeps the remaining keys in order, which the walk in Update relies on.
void ContactTracker::Forget(uint32_t bodyIndex) {
  std::erase_if(previous_, [bodyIndex](const Touch& t) {
    return static_cast<uint32_t>(t.key >> 32) == bodyIndex || static_cast<uint32_t>(t.key) == bodyIndex;
  });
}

void ContactTracker::AddEnter(const btPersistentManifold& m, uint64_t key, const std::vector<BodyRecord>& bodies) {
  // Undoes Key: bodies 7 and 2 were packed with 2 in the high half and 7 in the low half.
  const auto lo = static_cast<uint32_t>(key >> 32);
  const auto hi = static_cast<uint32_t>(key);
  ContactEvent& e = enters_.emplace_back();
  e.a = IdOf(bodies, lo);
  e.b = IdOf(bodies, hi);
  e.trigger = bodies[lo].isTrigger || bodies[hi].isTrigger;
  // Bullet's normal points from body1 towards body0; our a is the lower index.
  const bool aIsBody0 = static_cast<uint32_t>(m.getBody0()->getUserIndex()) == lo;
  // Separated points are skipped without using up room; touching points beyond kMaxContactPoints
  // are dropped.
  for (int i = 0; i < m.getNumContacts() && e.pointCount < kMaxContactPoints; ++i) {
    const btManifoldPoint& pt = m.getContactPoint(i);
    if (pt.getDistance() > 0.0f) continue;
    ContactPairPoint& out = e.points[e.pointCount++];
    out.separation = pt.getDistance();
    if (aIsBody0) {
      out.onA = FromBt(pt.getPositionWorldOnA());
      out.onB = FromBt(pt.getPositionWorldOnB());
      out.normalOnB = FromBt(pt.m_normalWorldOnB);
    } else {
      // Here our a is Bullet's body1, so the points trade places and the normal is negated to keep
      // pointing from b towards a.
      out.onA = FromBt(pt.getPositionWorldOnB());
      out.onB = FromBt(pt.getPositionWorldOnA());
      out.normalOnB = -FromBt(pt.m_normalWorldOnB);
    }
  }
}

// An exit carries no points, as the pair's manifold may be gone by now.
void ContactTracker::AddExit(uint64_t key, const std::vector<BodyRecord>& bodies) {
  const auto lo = static_cast<uint32_t>(key >> 32);
  const auto hi = static_cast<uint32_t>(key);
  ContactEvent& e = exits_.emplace_back();
  e.a = IdOf(bodies, lo);
  e.b = IdOf(bodies, hi);
  e.trigger = bodies[lo].isTrigger || bodies[hi].isTrigger;
}

}  // namespace engine::detail
