/*
 * Walks agents of a NavCrowd over small test levels and checks where they go, when they count as
 * arrived and what each control call does to a walk. A test first calls Use() to build the nav
 * mesh and a crowd on it, then Add() to place agents, sets destinations and advances the crowd in
 * fixed steps with StepUntil. Step limits mostly come from the distance and speed of the walk, so
 * an agent that gets stuck fails the test instead of hanging it.
 */
#include "engine/navigation/NavCrowd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "engine/navigation/NavMesh.h"
#include "tests/engine/navigation/NavTestLevels.h"

namespace engine {
namespace {

using navtest::BuildOrFail;

constexpr float kDt = 1.0f / 60.0f;
// The largest error per axis, in world units, for an agent that counts as standing on its spot.
constexpr float kArrival = 0.02f;

// Leaves height out, so it measures the spacing of agents on the floor.
float DistanceXZ(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

void ExpectAt(Vec3 actual, Vec3 expected, float tolerance = kArrival) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Steps until done() holds; returns the number of steps taken, or -1 if it never did.
int StepUntil(NavCrowd& crowd, const std::function<bool()>& done, int maxSteps,
              const std::function<void()>& eachStep = {}) {
  // Counting starts at 1 and the condition is tested only after an update, so success is always
  // above 0 and callers can assert on that. A condition that is always false simply runs maxSteps
  // steps.
  for (int step = 1; step <= maxSteps; ++step) {
    crowd.Update(kDt);
    // Runs before the condition is tested, so the step that ends the walk is observed as well.
    if (eachStep) eachStep();
    if (done()) return step;
  }
  return -1;
}

// Steps it takes to walk a distance at a speed, with a second to spare for starting and braking.
int Budget(float distance, float speed) { return static_cast<int>(distance / speed / kDt) + 60; }

class NavCrowdTest : public ::testing::Test {
 protected:
  // Must be called before Add(). Calling it again starts over with a new mesh and an empty crowd,
  // and handles from the earlier crowd must not be used any more.
  void Use(const NavGeometry& geometry) {
    mesh_ = BuildOrFail(geometry);
    ASSERT_NE(mesh_, nullptr);
    crowd_ = std::make_unique<NavCrowd>(*mesh_);
  }
  // Expects the place to be accepted; a test of refused places has to call AddAgent itself.
  NavAgentId Add(Vec3 at, NavAgentParams params = {}) {
    const NavAgentId id = crowd_->AddAgent(at, params);
    EXPECT_FALSE(id.IsNull());
    return id;
  }

  // Declared before crowd_, which is built on this mesh: members are destroyed in reverse order,
  // so the crowd goes first.
  std::unique_ptr<NavMesh> mesh_;
  std::unique_ptr<NavCrowd> crowd_;
};

// The y of start and spot has to agree with floorY, because ExpectAt compares heights too.
struct ArrivalCase {
  const char* name;
  float floorY;
  Vec3 start;
  Vec3 spot;
  float speed;
  float acceleration;
};

TEST_F(NavCrowdTest, AgentLandsExactlyOnItsSpot) {
  const ArrivalCase cases[] = {
      {"floor at 0, running", 0.0f, {-6, 0, -5}, {4.3f, 0, 6.1f}, 3.5f, 8.0f},
      {"floor at 0.5, running", 0.5f, {-6, 0.5f, -5}, {4.3f, 0.5f, 6.1f}, 3.5f, 8.0f},
      {"floor at 0.5, walking slowly", 0.5f, {2, 0.5f, 2}, {-1.7f, 0.5f, 3.9f}, 1.0f, 8.0f},
      {"floor at 0, sluggish acceleration", 0.0f, {0, 0, 0}, {7.5f, 0, 0}, 5.0f, 2.0f},
      {"floor at 0, instant acceleration", 0.0f, {0, 0, 0}, {-3.2f, 0, 7.3f}, 3.5f, 1000.0f},
  };
  for (const ArrivalCase& c : cases) {
    SCOPED_TRACE(c.name);
    Use(navtest::Floor(c.floorY));
    NavAgentParams params;
    params.speed = c.speed;
    params.acceleration = c.acceleration;
    const NavAgentId id = Add(c.start, params);
    ASSERT_TRUE(crowd_->SetDestination(id, c.spot));
    EXPECT_FALSE(crowd_->HasArrived(id));
    float fastest = 0.0f;
    // The time to reach full speed is added to the budget: for speed 5 and acceleration 2 that is
    // 2.5 seconds, about 150 steps, while the case with acceleration 1000 adds none.
    const int steps = StepUntil(
        *crowd_, [&] { return crowd_->HasArrived(id); },
        Budget(Vec3::Distance(c.start, c.spot), c.speed) + static_cast<int>(c.speed / c.acceleration / kDt),
        [&] { fastest = std::max(fastest, crowd_->Velocity(id).Magnitude()); });
    ASSERT_GT(steps, 0);
    // The thousandth on top only allows for rounding.
    EXPECT_LE(fastest, c.speed * 1.001f);
    ExpectAt(crowd_->Position(id), c.spot);
    // Compared exactly: an arrived agent is at rest with nothing left to walk, not merely slow and
    // close.
    EXPECT_EQ(crowd_->Velocity(id), Vec3{});
    EXPECT_EQ(crowd_->RemainingDistance(id), 0.0f);
    EXPECT_EQ(crowd_->PathStatus(id), NavPathStatus::Complete);
    // It stays put.
    StepUntil(*crowd_, [] { return false; }, 30);
    // Half a second later the agent must not have drifted off or lost its arrived state.
    ExpectAt(crowd_->Position(id), c.spot);
    EXPECT_TRUE(crowd_->HasArrived(id));
  }
}

TEST_F(NavCrowdTest, AgentWalksAroundTheWallAndNeverThroughIt) {
  Use(navtest::FloorWithWall());
  const NavAgentId id = Add({-5, 0, 0});
  const Vec3 spot{5, 0, 0};
  ASSERT_TRUE(crowd_->SetDestination(id, spot));
  crowd_->Update(kDt);
  const float route = crowd_->RemainingDistance(id);
  // The remaining distance is measured along the path. The straight line is 10 long, so more than
  // 12 shows that the route goes round the wall.
  EXPECT_GT(route, 12.0f);
  bool touchedWall = false;
  const int steps = StepUntil(
      *crowd_, [&] { return crowd_->HasArrived(id); }, Budget(route, 3.5f), [&] {
        const Vec3 p = crowd_->Position(id);
        // The agent is too close only if it is within the wall's half size plus 0.1 on both axes
        // at once. The flag is or-ed, so one bad step is remembered to the end.
        touchedWall |= std::fabs(p.x) < navtest::kWallHalfX + 0.1f && std::fabs(p.z) < navtest::kWallHalfZ + 0.1f;
      });
  ASSERT_GT(steps, 0);
  EXPECT_FALSE(touchedWall);
  ExpectAt(crowd_->Position(id), spot);
}

TEST_F(NavCrowdTest, StoppedAgentHoldsItsPlaceAndResumesToTheLatestDestination) {
  Use(navtest::Floor(0.5f));
  const NavAgentId id = Add({-6, 0.5f, 0});
  ASSERT_TRUE(crowd_->SetDestination(id, {6, 0.5f, 0}));
  StepUntil(*crowd_, [] { return false; }, 40);
  const Vec3 held = crowd_->Position(id);
  // Forty steps are two thirds of a second, in which the agent must have got more than 1 unit from
  // its start at x = -6.
  ASSERT_GT(held.x, -5.0f);  // under way

  crowd_->Stop(id);
  EXPECT_TRUE(crowd_->IsStopped(id));
  EXPECT_EQ(crowd_->Velocity(id), Vec3{});
  StepUntil(*crowd_, [] { return false; }, 30);
  // Exact equality, since a stopped agent must not creep or glide at all.
  EXPECT_EQ(crowd_->Position(id), held);

  // A destination given while stopped is kept, but the agent stays stopped.
  const Vec3 spot{-2, 0.5f, 5};
  ASSERT_TRUE(crowd_->SetDestination(id, spot));
  EXPECT_TRUE(crowd_->IsStopped(id));
  StepUntil(*crowd_, [] { return false; }, 60);
  EXPECT_EQ(crowd_->Position(id), held);
  // Holding still with a destination pending is not arrival.
  EXPECT_FALSE(crowd_->HasArrived(id));
  ExpectAt(crowd_->Destination(id), spot, 1e-3f);

  crowd_->Resume(id);
  EXPECT_FALSE(crowd_->IsStopped(id));
  // Resume() alone starts the walk; the budget is measured from the held place to the newer
  // destination, not the first one.
  ASSERT_GT(StepUntil(*crowd_, [&] { return crowd_->HasArrived(id); }, Budget(Vec3::Distance(held, spot), 3.5f)), 0);
  ExpectAt(crowd_->Position(id), spot);
}

TEST_F(NavCrowdTest, SettingTheSameDestinationAgainDoesNotReplan) {
  Use(navtest::FloorWithWall());
  const NavAgentId id = Add({-5, 0, 1});
  const Vec3 spot{5, 0, -1};
  ASSERT_TRUE(crowd_->SetDestination(id, spot));
  EXPECT_EQ(crowd_->PathRequestCount(id), 1);
  // As a follower re-issues its spot every frame.
  const int steps = StepUntil(*crowd_, [&] { return crowd_->HasArrived(id); }, Budget(14.0f, 3.5f),
                              [&] { ASSERT_TRUE(crowd_->SetDestination(id, spot)); });
  ASSERT_GT(steps, 0);
  // The destination was set again on every step, and still only the first call planned a path.
  EXPECT_EQ(crowd_->PathRequestCount(id), 1);
  ExpectAt(crowd_->Position(id), spot);
  // Once there, the same destination leaves it there, arrived.
  ASSERT_TRUE(crowd_->SetDestination(id, spot));
  // No step has run since the repeated call, so the call itself must leave the arrived state
  // alone.
  EXPECT_TRUE(crowd_->HasArrived(id));

  // A different destination does plan anew.
  ASSERT_TRUE(crowd_->SetDestination(id, {5, 0, 3}));
  EXPECT_EQ(crowd_->PathRequestCount(id), 2);
  // The new destination takes the arrived state away at once, before any step.
  EXPECT_FALSE(crowd_->HasArrived(id));
}

TEST_F(NavCrowdTest, AgentsWalkingTowardsEachOtherPassWithoutOverlapping) {
  Use(navtest::Floor());
  // The two swap places along one line, so walking straight on would take them through each other.
  const Vec3 a0{-6, 0, 0}, b0{6, 0, 0};
  const NavAgentId a = Add(a0);
  const NavAgentId b = Add(b0);
  ASSERT_TRUE(crowd_->SetDestination(a, b0));
  ASSERT_TRUE(crowd_->SetDestination(b, a0));
  // Larger than any distance on the level, so the first step replaces it.
  float closest = 1e9f;
  // Budget gives 205 steps for 12 units at 3.5 per second plus 60 spare; the further 120 leave
  // time for stepping round each other.
  const int steps = StepUntil(
      *crowd_, [&] { return crowd_->HasArrived(a) && crowd_->HasArrived(b); }, Budget(12.0f, 3.5f) + 120,
      [&] { closest = std::min(closest, DistanceXZ(crowd_->Position(a), crowd_->Position(b))); });
  ASSERT_GT(steps, 0);
  const float radii = 2.0f * NavAgentParams{}.radius;
  // Centres closer than the sum of the radii mean overlap; a fifth of that sum is tolerated while
  // they squeeze past.
  EXPECT_GT(closest, radii * 0.8f);
  ExpectAt(crowd_->Position(a), b0);
  ExpectAt(crowd_->Position(b), a0);
}

TEST_F(NavCrowdTest, AgentsRunningAtOneSpotLetOneOfThemReachIt) {
  // Mirror images of each other, and one started a little nearer: neither may hold the other off.
  struct Case {
    const char* name;
    Vec3 a0, b0;
  };
  const Case cases[] = {
      {"equal distances", {-3, 0, 0}, {3, 0, 0}},
      {"one nearer", {-2.5f, 0, 0.5f}, {3, 0, -0.5f}},
  };
  const Vec3 spot{0, 0, 0};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Use(navtest::Floor());
    const NavAgentId a = Add(c.a0);
    const NavAgentId b = Add(c.b0);
    ASSERT_TRUE(crowd_->SetDestination(a, spot));
    ASSERT_TRUE(crowd_->SetDestination(b, spot));
    // Only one agent can stand on the spot, so either arrival ends the wait. The limit is 51 + 60
    // + 60 = 171 steps.
    const int steps = StepUntil(
        *crowd_, [&] { return crowd_->HasArrived(a) || crowd_->HasArrived(b); }, Budget(3.0f, 3.5f) + 60);
    ASSERT_GT(steps, 0) << "a at " << DistanceXZ(crowd_->Position(a), spot) << ", b at "
                        << DistanceXZ(crowd_->Position(b), spot);
    // Checks the agent that arrived, and a if both did.
    ExpectAt(crowd_->Position(crowd_->HasArrived(a) ? a : b), spot);
  }
}

TEST_F(NavCrowdTest, DisabledAgentIsNoLongerAnObstacle) {
  Use(navtest::Floor());
  const Vec3 spot{3, 0, 0};
  // Stands on the walker's destination and has none of its own.
  const NavAgentId blocker = Add(spot);
  const NavAgentId walker = Add({-4, 0, 0});
  ASSERT_TRUE(crowd_->SetDestination(walker, spot));
  float closest = 1e9f;
  // Here -1 is the wanted result: the walker has 300 steps for 7 units, which take 120 at 3.5 per
  // second, and still must not arrive.
  EXPECT_EQ(StepUntil(*crowd_, [&] { return crowd_->HasArrived(walker); }, 300,
                      [&] { closest = std::min(closest, DistanceXZ(crowd_->Position(walker), spot)); }),
            -1);
  // The walker may press against the blocker by the same fifth of the radii as in the passing
  // test, but no further.
  EXPECT_GT(closest, 2.0f * NavAgentParams{}.radius * 0.8f);
  ExpectAt(crowd_->Position(blocker), spot);  // the standing agent was not shoved aside

  // The walker still has its destination, so it finishes the walk without a new SetDestination
  // once the spot is free.
  crowd_->SetEnabled(blocker, false);
  EXPECT_FALSE(crowd_->IsEnabled(blocker));
  ASSERT_GT(StepUntil(*crowd_, [&] { return crowd_->HasArrived(walker); }, 120), 0);
  ExpectAt(crowd_->Position(walker), spot);

  // Enabled again, it rejoins where it was (and the two now overlap, so the walker is pushed).
  crowd_->SetEnabled(blocker, true);
  EXPECT_TRUE(crowd_->IsEnabled(blocker));
  // Read before another step runs, so it shows the place where enabling put the agent.
  ExpectAt(crowd_->Position(blocker), spot);
}

TEST_F(NavCrowdTest, DisabledAgentKeepsItsWalkForLater) {
  Use(navtest::Floor());
  const NavAgentId id = Add({-5, 0, -5});
  const Vec3 spot{5, 0, 5};
  ASSERT_TRUE(crowd_->SetDestination(id, spot));
  StepUntil(*crowd_, [] { return false; }, 20);
  crowd_->SetEnabled(id, false);
  // Taken after disabling, so the comparison below covers the disabled steps alone.
  const Vec3 left = crowd_->Position(id);
  StepUntil(*crowd_, [] { return false; }, 30);
  EXPECT_EQ(crowd_->Position(id), left);
  EXPECT_EQ(crowd_->Velocity(id), Vec3{});
  // The destination outlasts being disabled, which is why enabling alone is enough to carry on
  // below.
  EXPECT_TRUE(crowd_->HasDestination(id));

  crowd_->SetEnabled(id, true);
  ASSERT_GT(StepUntil(*crowd_, [&] { return crowd_->HasArrived(id); }, Budget(15.0f, 3.5f)), 0);
  ExpectAt(crowd_->Position(id), spot);
}

TEST_F(NavCrowdTest, StaleHandlesAreRefused) {
  Use(navtest::Floor());
  const NavAgentId first = Add({0, 0, 0});
  ASSERT_TRUE(crowd_->RemoveAgent(first));
  EXPECT_FALSE(crowd_->Contains(first));
  // A second removal through the same handle finds nothing and says so.
  EXPECT_FALSE(crowd_->RemoveAgent(first));
  EXPECT_EQ(crowd_->AgentCount(), 0);

  const NavAgentId second = Add({2, 0, 2});
  EXPECT_EQ(second.index, first.index);  // the slot is reused ...
  EXPECT_NE(second, first);              // ... under a new generation
  // The old handle has the same index as the new agent, and only the generation tells them apart.
  // Without that check these calls would steer or stop the second agent.
  EXPECT_FALSE(crowd_->SetDestination(first, {5, 0, 5}));
  crowd_->Stop(first);
  EXPECT_FALSE(crowd_->IsStopped(second));
  EXPECT_FALSE(crowd_->HasDestination(second));
  // A stale handle reads as the zero vector, not as the (2, 0, 2) of the agent now in the slot.
  EXPECT_EQ(crowd_->Position(first), Vec3{});
  ExpectAt(crowd_->Position(second), {2, 0, 2}, 1e-4f);
  EXPECT_FALSE(crowd_->Contains(NavAgentId{}));
}

TEST_F(NavCrowdTest, PlacesOffTheMeshAreRefused) {
  Use(navtest::Floor());
  // Called directly because Add() would report the null handle as a failure.
  EXPECT_TRUE(crowd_->AddAgent({0, 0, 30}, {}).IsNull());
  const NavAgentId id = Add({0, 0.3f, 0});
  ExpectAt(crowd_->Position(id), {0, 0, 0}, 1e-4f);  // dropped onto the floor
  // A refused destination leaves the agent as it was, with no destination and no path status.
  EXPECT_FALSE(crowd_->SetDestination(id, {0, 0, 30}));
  EXPECT_FALSE(crowd_->HasDestination(id));
  EXPECT_EQ(crowd_->PathStatus(id), NavPathStatus::None);
  // A height of 0.3 was near enough to drop onto the floor, but 8 is not; the refused warp leaves
  // the agent in place.
  EXPECT_FALSE(crowd_->Warp(id, {0, 8, 0}));
  ExpectAt(crowd_->Position(id), {0, 0, 0}, 1e-4f);

  NavCrowdSettings tiny;
  tiny.maxAgents = 1;
  NavCrowd full(*mesh_, tiny);
  // The second agent is refused for lack of room, with a null handle; its place is on the floor
  // and would otherwise do.
  EXPECT_FALSE(full.AddAgent({0, 0, 0}, {}).IsNull());
  EXPECT_TRUE(full.AddAgent({1, 0, 0}, {}).IsNull());
}

TEST_F(NavCrowdTest, WarpMovesAtOnceAndWalksOnToTheDestination) {
  Use(navtest::Floor());
  const NavAgentId id = Add({-5, 0, 0});
  const Vec3 spot{5, 0, 0};
  ASSERT_TRUE(crowd_->SetDestination(id, spot));
  StepUntil(*crowd_, [] { return false; }, 10);
  ASSERT_TRUE(crowd_->Warp(id, {0, 0, 6}));
  // Read before any step, since the warp takes effect in the call.
  ExpectAt(crowd_->Position(id), {0, 0, 6}, 1e-4f);
  // The destination survives the warp, so no new one is set. From (0, 0, 6) the way is about 7.8,
  // just inside the 8 budgeted.
  ASSERT_GT(StepUntil(*crowd_, [&] { return crowd_->HasArrived(id); }, Budget(8.0f, 3.5f)), 0);
  ExpectAt(crowd_->Position(id), spot);

  // Warped onto its destination it has arrived at once.
  ASSERT_TRUE(crowd_->SetDestination(id, {-5, 0, 0}));
  ASSERT_TRUE(crowd_->Warp(id, {-5, 0, 0}));
  // Arrival is judged in the call itself, without waiting for a step.
  EXPECT_TRUE(crowd_->HasArrived(id));
}

TEST_F(NavCrowdTest, SpeedZeroStandsAndSpeedBackWalksOn) {
  Use(navtest::Floor());
  const NavAgentId id = Add({-5, 0, 0});
  const Vec3 spot{5, 0, 0};
  ASSERT_TRUE(crowd_->SetDestination(id, spot));
  StepUntil(*crowd_, [] { return false; }, 20);
  crowd_->SetSpeed(id, 0.0f);
  const Vec3 held = crowd_->Position(id);
  StepUntil(*crowd_, [] { return false; }, 30);
  // The place was read after the speed became 0, and equality is exact, so the agent may not coast
  // to a halt.
  EXPECT_EQ(crowd_->Position(id), held);
  EXPECT_FALSE(crowd_->HasArrived(id));

  crowd_->SetSpeed(id, 6.0f);
  EXPECT_FLOAT_EQ(crowd_->Params(id).speed, 6.0f);
  // Setting a speed picks the old walk up again. The budget uses the new speed and the whole 10
  // units, though part is already walked.
  ASSERT_GT(StepUntil(*crowd_, [&] { return crowd_->HasArrived(id); }, Budget(10.0f, 6.0f)), 0);
  ExpectAt(crowd_->Position(id), spot);
}

TEST_F(NavCrowdTest, DestinationAtTheAgentEndsTheWalkThere) {
  Use(navtest::Floor());
  const NavAgentId id = Add({-5, 0, 0});
  ASSERT_TRUE(crowd_->SetDestination(id, {5, 0, 0}));
  StepUntil(*crowd_, [] { return false; }, 30);
  const Vec3 here = crowd_->Position(id);
  // The agent is in full walk here, so this ends a moving agent's journey on the spot.
  ASSERT_TRUE(crowd_->SetDestination(id, here));
  EXPECT_TRUE(crowd_->HasArrived(id));
  StepUntil(*crowd_, [] { return false; }, 10);
  // What speed it had must not carry it past the place.
  EXPECT_EQ(crowd_->Position(id), here);
}

TEST_F(NavCrowdTest, ClearingTheDestinationStandsTheAgentWhereItIs) {
  Use(navtest::Floor());
  const NavAgentId id = Add({-5, 0, 0});
  ASSERT_TRUE(crowd_->SetDestination(id, {5, 0, 0}));
  StepUntil(*crowd_, [] { return false; }, 30);
  crowd_->ClearDestination(id);
  const Vec3 here = crowd_->Position(id);
  EXPECT_FALSE(crowd_->HasDestination(id));
  EXPECT_EQ(crowd_->PathStatus(id), NavPathStatus::None);
  // Without a destination the query answers with the agent's own position.
  EXPECT_EQ(crowd_->Destination(id), here);
  StepUntil(*crowd_, [] { return false; }, 30);
  EXPECT_EQ(crowd_->Position(id), here);
  // Arrival needs a destination, so an agent standing without one has not arrived.
  EXPECT_FALSE(crowd_->HasArrived(id));
}

TEST_F(NavCrowdTest, StoppingDistanceEndsTheWalkShortOfTheDestination) {
  Use(navtest::Floor());
  NavAgentParams params;
  params.stoppingDistance = 1.5f;
  const NavAgentId id = Add({-5, 0, 0}, params);
  const Vec3 spot{5, 0, 0};
  ASSERT_TRUE(crowd_->SetDestination(id, spot));
  ASSERT_GT(StepUntil(*crowd_, [&] { return crowd_->HasArrived(id); }, Budget(10.0f, 3.5f)), 0);
  const float left = DistanceXZ(crowd_->Position(id), spot);
  EXPECT_LE(left, 1.5f);
  // Being within 1.5 is not enough; the agent must not walk well past that limit either. At 3.5
  // per second a step covers about 0.06, so the band of 0.2 is over three steps wide.
  EXPECT_GT(left, 1.3f);
  // The floor is open, so the path is straight and its remaining length equals the plain distance.
  EXPECT_NEAR(crowd_->RemainingDistance(id), left, 1e-3f);
}

TEST_F(NavCrowdTest, UnreachableDestinationEndsAtTheNearestReachablePoint) {
  Use(navtest::TwoIslands());
  const NavAgentId id = Add({-6, 0, 2});
  ASSERT_TRUE(crowd_->SetDestination(id, {5, 0, 2}));
  // Arrival never comes here, so the test runs a fixed 85 + 60 + 60 = 205 steps, ample for the 5
  // units to the island's edge.
  StepUntil(*crowd_, [] { return false; }, Budget(5.0f, 3.5f) + 60);
  EXPECT_EQ(crowd_->PathStatus(id), NavPathStatus::Partial);
  // The end of a partial path brings the agent to rest but does not count as arrival.
  EXPECT_FALSE(crowd_->HasArrived(id));
  EXPECT_EQ(crowd_->Velocity(id), Vec3{});
  // The nav mesh ends one agent radius short of the island's edge at x = -1, and the walk should
  // end there. Along z the end point is only loosely bound.
  const Vec3 end = crowd_->Position(id);
  // On the border facing the other island.
  EXPECT_NEAR(end.x, -1.0f - mesh_->Settings().agentRadius, 0.2f);
  EXPECT_LT(std::fabs(end.z - 2.0f), 3.0f);
}

TEST_F(NavCrowdTest, SameInputsGiveTheSameWalk) {
  Use(navtest::FloorWithWall());
  // A second crowd on the same mesh, given the same calls in the same order.
  NavCrowd other(*mesh_);
  std::vector<NavAgentId> mine, theirs;
  // The starts run from z = -6 up to 4.5 and the spots from 6 down to -4.5, so the routes cross
  // and the agents have to avoid each other.
  for (int i = 0; i < 8; ++i) {
    const Vec3 start{-6.0f, 0.0f, -6.0f + 1.5f * static_cast<float>(i)};
    const Vec3 spot{6.0f, 0.0f, 6.0f - 1.5f * static_cast<float>(i)};
    mine.push_back(Add(start));
    theirs.push_back(other.AddAgent(start, {}));
    crowd_->SetDestination(mine.back(), spot);
    other.SetDestination(theirs.back(), spot);
  }
  for (int step = 0; step < 300; ++step) {
    crowd_->Update(kDt);
    other.Update(kDt);
  }
  for (size_t i = 0; i < mine.size(); ++i) {
    // Bit for bit equality: small differences in avoidance would grow over 300 steps, so a
    // tolerance would hide the first of them.
    EXPECT_EQ(crowd_->Position(mine[i]), other.Position(theirs[i])) << i;
    EXPECT_EQ(crowd_->HasArrived(mine[i]), other.HasArrived(theirs[i])) << i;
  }
}

}  // namespace
}  // namespace engine
