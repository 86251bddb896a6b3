/*
 * Solves a Bullet world's joints and contacts island by island, joining small islands into larger
 * batches. solveConstraints sorts the joints by island and gives them to Begin; Bullet's island
 * manager then calls processIsland with the bodies and manifolds of an island, which looks up the
 * matching joints and solves or gathers them. Flush solves what has been gathered. The pointers
 * stored by Begin serve one solveConstraints call and are set anew in the next.
 */
#include "engine/physics/detail/IslandSolveWorld.h"

#include <algorithm>

namespace engine::detail {

namespace {

// The island a joint is solved with: its first body's, or the second's when the first is static
// or kinematic (no island).
int IslandOf(const btTypedConstraint* joint) {
  const int first = joint->getRigidBodyA().getIslandTag();
  return first >= 0 ? first : joint->getRigidBodyB().getIslandTag();
}

// The searches in processIsland compare by IslandOf too; sorting by another key would make them
// miss joints.
struct ByIsland {
  bool operator()(const btTypedConstraint* a, const btTypedConstraint* b) const { return IslandOf(a) < IslandOf(b); }
};

}  // namespace

void IslandSolveWorld::solveConstraints(btContactSolverInfo& solverInfo) {
  const int count = m_constraints.size();
  m_sortedConstraints.resize(count);
  for (int i = 0; i < count; ++i) m_sortedConstraints[i] = m_constraints[i];
  // Bullet's own sort with Bullet's own order: equal islands keep the arrangement Bullet gives them.
  m_sortedConstraints.quickSort(ByIsland());

  islands_.Begin(m_constraintSolver, getDispatcher(), &solverInfo, getDebugDrawer(),
                 count ? &m_sortedConstraints[0] : nullptr, count);
  m_constraintSolver->prepareSolve(getNumCollisionObjects(), getDispatcher()->getNumManifolds());
  m_islandManager->buildAndProcessIslands(getDispatcher(), this, &islands_);
  // Islands gathered below the batch size are still waiting here and would go unsolved without
  // this call.
  islands_.Flush();
  m_constraintSolver->allSolved(solverInfo, m_debugDrawer);
}

void IslandSolveWorld::Islands::Begin(btConstraintSolver* solver, btDispatcher* dispatcher, btContactSolverInfo* info,
                                      btIDebugDraw* drawer, btTypedConstraint** sorted, int count) {
  solver_ = solver;
  dispatcher_ = dispatcher;
  info_ = info;
  drawer_ = drawer;
  sorted_ = sorted;
  count_ = count;
  // Resizing to zero drops the entries but keeps the memory for the next step.
  bodies_.resize(0);
  manifolds_.resize(0);
  joints_.resize(0);
}

void IslandSolveWorld::Islands::processIsland(btCollisionObject** bodies, int numBodies,
                                              btPersistentManifold** manifolds, int numManifolds, int islandId) {
  if (islandId < 0) {
    // Islands not split: everything at once.
    solver_->solveGroup(bodies, numBodies, manifolds, numManifolds, sorted_, count_, *info_, drawer_, dispatcher_);
    return;
  }
  // Finds the island's run of joints by binary search. With joints of islands 1, 1, 4, 7, island 4
  // gets the one at index 2, while island 5 finds an empty range and passes null.
  btTypedConstraint** const end = sorted_ + count_;
  btTypedConstraint** first = std::lower_bound(
      sorted_, end, islandId, [](const btTypedConstraint* joint, int island) { return IslandOf(joint) < island; });
  btTypedConstraint** last = std::upper_bound(
      first, end, islandId, [](int island, const btTypedConstraint* joint) { return island < IslandOf(joint); });
  const int joints = static_cast<int>(last - first);
  if (joints == 0) first = nullptr;

  // Batching is off at this size, so the island is solved on its own and nothing is gathered.
  if (info_->m_minimumSolverBatchSize <= 1) {
    solver_->solveGroup(bodies, numBodies, manifolds, numManifolds, first, joints, *info_, drawer_, dispatcher_);
    return;
  }
  // The entries are copied because the batch is kept beyond this call.
  for (int i = 0; i < numBodies; ++i) bodies_.push_back(bodies[i]);
  for (int i = 0; i < numManifolds; ++i) manifolds_.push_back(manifolds[i]);
  for (int i = 0; i < joints; ++i) joints_.push_back(first[i]);
  // Joints and manifolds count, bodies do not. With a batch size of 128, a total of 128 still
  // waits and 129 is solved.
  if (joints_.size() + manifolds_.size() > info_->m_minimumSolverBatchSize) Flush();
}

// Null is passed for an empty array, which has no element 0 to point at. Clearing afterwards keeps
// a later batch from solving the same entries again.
void IslandSolveWorld::Islands::Flush() {
  solver_->solveGroup(bodies_.size() ? &bodies_[0] : nullptr, bodies_.size(),
                      manifolds_.size() ? &manifolds_[0] : nullptr, manifolds_.size(),
                      joints_.size() ? &joints_[0] : nullptr, joints_.size(), *info_, drawer_, dispatcher_);
  bodies_.resize(0);
  manifolds_.resize(0);
  joints_.resize(0);
}

}  // namespace engine::detail
