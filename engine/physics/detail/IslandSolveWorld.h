#pragma once

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>

namespace engine::detail {

// Bullet's dynamics world with its constraint solve done the same way, island by island and in
// the same batches, except for how an island's joints are found. Bullet sorts the joints by
// island and then, for every island, scans the sorted list from that island's first joint to its
// end: a cost that grows with islands times joints, most of a step with two hundred ragdolls.
// Here each island's run of the sorted list is found by binary search. The solver is handed the
// same bodies, contacts and joints in the same order, so every result is the same to the bit.
class IslandSolveWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  void solveConstraints(btContactSolverInfo& solverInfo) override;

 private:
  // Hands each island, with its joints, to the solver; small islands are gathered into batches of
  // at least the solver info's minimum batch size, as Bullet does.
  class Islands final : public btSimulationIslandManager::IslandCallback {
   public:
    void Begin(btConstraintSolver* solver, btDispatcher* dispatcher, btContactSolverInfo* info, btIDebugDraw* drawer,
               btTypedConstraint** sorted, int count);
    void processIsland(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds, int numManifolds,
                       int islandId) override;
    // Solves what is still gathered.
    void Flush();

   private:
    btConstraintSolver* solver_ = nullptr;
    btDispatcher* dispatcher_ = nullptr;
    btContactSolverInfo* info_ = nullptr;
    btIDebugDraw* drawer_ = nullptr;
    btTypedConstraint** sorted_ = nullptr;
    int count_ = 0;
    // Kept from step to step: their room is reused.
    btAlignedObjectArray<btCollisionObject*> bodies_;
    btAlignedObjectArray<btPersistentManifold*> manifolds_;
    btAlignedObjectArray<btTypedConstraint*> joints_;
  };

  Islands islands_;
};

}  // namespace engine::detail
