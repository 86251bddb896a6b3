/*
 * Drives a path of waypoints, and the drag controller that steps such paths, through an engine
 * with scripted touches. A path turns a value from 0 to 1 into a position, sharing the range out
 * by segment length, and eases its current value toward the requested one. Touch tests schedule
 * finger events for coming frames, run those frames and then read the values. The drag fixture
 * adds two paths, one of them inverted, that move the same object.
 */
#include "gameplay/LerpWaypointController.h"

#include <gtest/gtest.h>

#include <vector>

#include "GameplayTestSupport.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedTouchSource.h"
#include "engine/math/Quat.h"
#include "engine/object/SceneNode.h"
#include "engine/object/SceneObject.h"
#include "gameplay/LerpTouchController.h"
#include "gameplay_service/GlobalTouchController.h"

namespace com::orvane::gameplay {
namespace {

using engine::Quat;
using engine::Vec3;

// The members depend on their order: the touch source is plugged into the input service declared
// above it. The screen is 1000 wide, so a finger at x = 750 stands for the path value 0.75.
struct PathRig : test::GameplayEngine {
  engine::Input& input = engine::Input::Install(engine);
  engine::ScriptedTouchSource& touches = input.UseSource<engine::ScriptedTouchSource>();
  engine::SceneObject& object = engine.CreateObject("Mover");

  PathRig() { input.SetScreenSize(1000, 2000); }

  // Makes one scene object for each position. The yaw list may be shorter than the positions;
  // waypoints beyond its end keep the rotation they were created with.
  std::vector<Waypoint> Points(const std::vector<Vec3>& positions, const std::vector<float>& yaws = {}) {
    std::vector<Waypoint> points;
    for (size_t i = 0; i < positions.size(); ++i) {
      engine::SceneObject& o = engine.CreateObject("Waypoint" + std::to_string(i));
      o.Node().SetPosition(positions[i]);
      if (i < yaws.size()) o.Node().SetRotation(Quat::Euler({0.0f, yaws[i], 0.0f}));
      points.push_back({o.Node()});
    }
    return points;
  }
  // The fields are set in the callback because the controller uses them while it is being created:
  // its boundaries can be read, and the object is already placed, as soon as this returns.
  LerpWaypointController& Path(std::vector<Waypoint> points, bool inverse = false, bool touch = false) {
    return Make<LerpWaypointController>("Path", [&](LerpWaypointController& c) {
      c.waypoints = std::move(points);
      c.objectTransform = object.Node();
      c.isLerpInverse = inverse;
      c.useOnTouchControl = touch;
    });
  }
  // Segments of length 3 and 1 along x: boundaries 0.75 and 1. Yaws 0, 90, 180.
  LerpWaypointController& ThreePoints(bool inverse = false, bool touch = false) {
    return Path(Points({{0, 0, 0}, {3, 0, 0}, {4, 0, 0}}, {0.0f, 90.0f, 180.0f}), inverse, touch);
  }
  // Call this before EnableMovement on a path with touch control. Without a global touch
  // controller the path only logs a warning and attaches no handler.
  service::GlobalTouchController& Touch() {
    auto& t = Make<service::GlobalTouchController>("Touch");
    t.EnableTouchController();
    return t;
  }
  // Scripted events carry absolute frame numbers, so tests count from the next frame to run: after
  // two frames this gives 3.
  uint64_t Next() const { return engine.GetTime().FrameCount() + 1; }
};

void ExpectNear(Vec3 actual, Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST(LerpWaypointController, BoundaryTableForBothLookups) {
  PathRig rig;
  LerpWaypointController& path = rig.ThreePoints();
  // Three waypoints make two segments. A boundary is the length travelled by the end of its
  // segment over the whole length: 3 / 4 = 0.75 and 4 / 4 = 1.
  ASSERT_EQ(path.m_NumberOfLerpPoints, 2);
  EXPECT_FLOAT_EQ(path.m_LerpPointForWaypoints[0], 0.75f);
  EXPECT_FLOAT_EQ(path.m_LerpPointForWaypoints[1], 1.0f);
  struct Case {
    float value;
    float x;    // along the path
    // Not read for the values 0.5 and 0.875, where the expected rotation is a blend of the two
    // neighbouring yaws.
    float yaw;  // blended rotation
  };
  // A value is rescaled within its segment. 0.5 / 0.75 is two thirds of the first one, so x = 2;
  // (0.875 - 0.75) / 0.25 is half of the second, so x = 3.5.
  const Case cases[] = {
      {0.0f, 0.0f, 0.0f},          // the first waypoint
      {0.5f, 2.0f, 60.0f},         // two thirds along the first segment
      {0.75f, 3.0f, 90.0f},        // the boundary itself starts the second segment
      {0.875f, 3.5f, 135.0f},      // halfway along the second
      {0.99999994f, 4.0f, 180.0f}, // a hair below 1: the end of the path
      {1.0f, 4.0f, 180.0f},        // 1 is the last waypoint, not the first
      {-0.1f, 0.0f, 0.0f},         // outside [0, 1]: the first waypoint
      {1.2f, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_NEAR(path.GetPositionThroughLerpValue(c.value).x, c.x, 1e-4f);
    // The normalised blend of two yaws is not an even angle step: compare with the blend itself.
    const Quat expected = c.value == 0.5f     ? Quat::Lerp(Quat::Euler({0, 0, 0}), Quat::Euler({0, 90, 0}), 2.0f / 3.0f)
                          : c.value == 0.875f ? Quat::Lerp(Quat::Euler({0, 90, 0}), Quat::Euler({0, 180, 0}), 0.5f)
                                              : Quat::Euler({0.0f, c.yaw, 0.0f});
    EXPECT_LT(Quat::Angle(path.GetRotationThroughLerpValue(c.value), expected), 0.05f);
  }
}

TEST(LerpWaypointController, EasesByAShareOfTheGapAndIgnoresValuesOutsideTheRange) {
  PathRig rig;
  LerpWaypointController& path = rig.ThreePoints();
  ExpectNear(rig.object.Node().Position(), {0, 0, 0});  // placed at the initial value on creation
  // With no second argument a call closes a quarter of the gap: 0 + 0.25 * 1 = 0.25, then 0.25 +
  // 0.25 * 0.75 = 0.4375. On a path of length 4 that puts the object at x = 1.75.
  path.LerpThroughPositions(1.0f);
  EXPECT_FLOAT_EQ(path.GetCurrentValueOfLerp(), 0.25f);
  path.LerpThroughPositions(1.0f);
  EXPECT_FLOAT_EQ(path.GetCurrentValueOfLerp(), 0.4375f);  // three quarters of the gap remain
  ExpectNear(rig.object.Node().Position(), {1.75f, 0, 0});
  // This getter reports progress within the current segment, unlike GetCurrentValueOfLerp, which
  // covers the whole path.
  EXPECT_FLOAT_EQ(path.GetCurrentLerpedValue(), 0.4375f / 0.75f);

  // Values outside the range are dropped, not clamped; clamping 1.2 to 1 would have eased the
  // object further along.
  path.LerpThroughPositions(1.2f);
  path.LerpThroughPositions(-0.1f);
  EXPECT_FLOAT_EQ(path.GetCurrentValueOfLerp(), 0.4375f);

  // A share of 1 closes the whole gap in one call, so the value lands on 0.875 and the bounds
  // switch to those of the second segment.
  path.LerpThroughPositions(0.875f, 1.0f);
  ExpectNear(rig.object.Node().Position(), {3.5f, 0, 0});
  EXPECT_FLOAT_EQ(path.GetCurrentLerpedValue(), 0.5f);
  EXPECT_FLOAT_EQ(path.m_LowerBoundaryOfLerp, 0.75f);
  EXPECT_FLOAT_EQ(path.m_UpperBoundaryOflerp, 1.0f);

  // Snapping to the end reaches the last waypoint instead of leaving the object where it was.
  path.SnapToLerpPoint(1.0f);
  ExpectNear(rig.object.Node().Position(), {4, 0, 0});
  EXPECT_LT(Quat::Angle(rig.object.Node().Rotation(), Quat::Euler({0, 180, 0})), 0.05f);
}

TEST(LerpWaypointController, InversePathEasesTowardTheMirroredValue) {
  PathRig rig;
  LerpWaypointController& path = rig.ThreePoints(/*inverse=*/true);
  // The inverse path aims for 1 - 0.2 = 0.8, which lies in the second segment at x = 0.8 * 4 =
  // 3.2.
  path.LerpThroughPositions(0.2f, 1.0f);
  EXPECT_FLOAT_EQ(path.GetCurrentValueOfLerp(), 0.8f);
  ExpectNear(rig.object.Node().Position(), {3.2f, 0, 0});
}

TEST(LerpWaypointController, EmptyPathIsRefusedAndAPointPathStaysPut) {
  PathRig rig;
  rig.object.Node().SetPosition({7, 0, 0});
  LerpWaypointController& empty = rig.Path({});
  EXPECT_TRUE(rig.log.Contains(engine::LogLevel::Error, "has no waypoints"));
  empty.LerpThroughPositions(0.5f, 1.0f);
  ExpectNear(rig.object.Node().Position(), {7, 0, 0});
  // With no waypoints the lookup answers with the moved object's own position, so applying the
  // result leaves the object in place.
  ExpectNear(empty.GetPositionThroughLerpValue(0.5f), {7, 0, 0});

  // Every value of a path whose waypoints coincide is that point, never a division by zero.
  LerpWaypointController& point = rig.Path(rig.Points({{2, 1, 0}, {2, 1, 0}, {2, 1, 0}}));
  for (float v : {0.0f, 0.5f, 1.0f}) ExpectNear(point.GetPositionThroughLerpValue(v), {2, 1, 0});
  point.LerpThroughPositions(0.7f, 1.0f);
  ExpectNear(rig.object.Node().Position(), {2, 1, 0});
  EXPECT_FLOAT_EQ(point.GetCurrentLerpedValue(), 0.0f);
}

TEST(LerpWaypointController, FollowsTheFingerOnceHowEverOftenEnabledAndStopsWhenDisabled) {
  PathRig rig;
  service::GlobalTouchController& touch = rig.Touch();
  LerpWaypointController& path = rig.ThreePoints(false, /*touch=*/true);
  path.EnableMovement();
  // The second call must not attach again: two handlers would ease the path twice in each held
  // frame.
  path.EnableMovement();
  EXPECT_EQ(touch.OnTouch.Count(), 1u);
  // Down at x = 750 of 1000, then held there: each held frame eases a quarter toward 0.75.
  rig.touches.Press(rig.Next(), {750, 100});
  // The frame of the press only records where the finger went down. Easing starts with the next
  // held frame: 0.25 * 0.75 = 0.1875.
  rig.engine.RunFrame();
  EXPECT_FLOAT_EQ(path.GetCurrentValueOfLerp(), 0.0f);
  EXPECT_FLOAT_EQ(path.m_TouchDownPosition.x, 750.0f);
  rig.engine.RunFrame();
  EXPECT_FLOAT_EQ(path.GetCurrentValueOfLerp(), 0.1875f);
  path.DisableMovement();
  EXPECT_EQ(touch.OnTouch.Count(), 0u);
  // No release was scripted, so the finger is still down here; the value holds because the handler
  // is gone, not because the touch ended.
  rig.engine.RunFrames(3);
  EXPECT_FLOAT_EQ(path.GetCurrentValueOfLerp(), 0.1875f);

  // Detached on destroy as well.
  path.EnableMovement();
  EXPECT_EQ(touch.OnTouchDown.Count(), 1u);
  rig.engine.Destroy(path.Object());
  rig.engine.RunFrame();
  EXPECT_EQ(touch.OnTouchDown.Count(), 0u);
}

TEST(LerpWaypointController, AClonedControllerAttachesItsOwnHandlers) {
  PathRig rig;
  service::GlobalTouchController& touch = rig.Touch();
  LerpWaypointController& path = rig.ThreePoints(false, /*touch=*/true);
  path.EnableMovement();
  // The source is already attached when it is cloned. If the clone copied that state, its own
  // EnableMovement would be taken for a repeat and it would never get handlers.
  auto* clone = rig.engine.Clone(path.Object()).GetComponent<LerpWaypointController>();
  ASSERT_NE(clone, nullptr);
  EXPECT_FALSE(clone->IsTouchHandlerAttached());
  clone->EnableMovement();
  EXPECT_EQ(touch.OnTouch.Count(), 2u);
}

TEST(LerpWaypointController, WithoutGlobalTouchControllerEnablingLogsAndGoesOn) {
  PathRig rig;
  LerpWaypointController& path = rig.ThreePoints(false, /*touch=*/true);
  path.EnableMovement();
  EXPECT_TRUE(rig.log.Contains(engine::LogLevel::Warning, "no GlobalTouchController"));
  // Being enabled and being attached are separate states: movement is switched on even though
  // there was nothing to attach to.
  EXPECT_TRUE(path.m_IsMovementEnabled);
  EXPECT_FALSE(path.IsTouchHandlerAttached());
}

// The touch controller is made first and the drag controller last, since its callback refers to
// both paths. Each path has its own waypoints but moves the one object of the base fixture, so the
// object's position shows whichever path wrote it last.
struct DragRig : PathRig {
  service::GlobalTouchController& touch = Touch();
  LerpWaypointController& horizontal = ThreePoints();
  LerpWaypointController& vertical = ThreePoints(/*inverse=*/true);
  LerpTouchController& drags = Make<LerpTouchController>("Drags", [&](LerpTouchController& c) {
    c.lerpEventControllerForHorizontal = {horizontal};
    c.lerpEventControllerForVertical = {vertical};
  });
  DragRig() { engine.RunFrame(); }
};

TEST(LerpTouchController, EachMovingTouchEventStepsItsAxisByTheScrollSpeed) {
  DragRig rig;
  rig.drags.EnableLerpTouchController();
  rig.drags.EnableLerpTouchController();
  EXPECT_EQ(rig.touch.OnTouch.Count(), 1u);
  EXPECT_FLOAT_EQ(rig.drags.m_LerpValueOnHorizontal, 0.5f);
  // Up and to the right: both values step in the same touch event, whatever the distance.
  rig.touches.Drag(rig.Next(), 3, {100, 100}, {400, 130});
  rig.engine.RunFrames(4);
  EXPECT_NEAR(rig.drags.m_LerpValueOnHorizontal, 0.53f, 1e-6f);
  EXPECT_NEAR(rig.drags.m_LerpValueOnVertical, 0.53f, 1e-6f);
  // A resting finger leaves both values.
  rig.engine.RunFrames(2);
  EXPECT_NEAR(rig.drags.m_LerpValueOnHorizontal, 0.53f, 1e-6f);
  // 50 more moves to the right end at 1 and stay there; a straight move leaves the vertical one.
  rig.touches.MoveTo(rig.Next(), {400, 130});
  for (int i = 1; i <= 50; ++i) rig.touches.MoveTo(rig.Next() + static_cast<uint64_t>(i), {400.0f + i, 130});
  rig.engine.RunFrames(52);
  EXPECT_FLOAT_EQ(rig.drags.m_LerpValueOnHorizontal, 1.0f);
  EXPECT_NEAR(rig.drags.m_LerpValueOnVertical, 0.53f, 1e-6f);
  // The paths ease toward the drag values and trail behind them, so only a range can be checked
  // here.
  EXPECT_GT(rig.horizontal.GetCurrentValueOfLerp(), 0.9f);
  EXPECT_LT(rig.vertical.GetCurrentValueOfLerp(), 0.5f);  // inverse: toward 1 - 0.53

  rig.drags.DisableLerpTouchController();
  EXPECT_EQ(rig.touch.OnTouch.Count(), 0u);
  EXPECT_FALSE(rig.drags.m_IsLerpTouchControllerRunning);
}

TEST(LerpTouchController, ResetSnapAndScrollSpeeds) {
  DragRig rig;
  // A value outside 0 to 1 is refused as a whole: the error is logged and the old 0.5 stays.
  rig.drags.ResetLerpValue(1.5f);
  EXPECT_TRUE(rig.log.Contains(engine::LogLevel::Error, "Invalid Request of lerp point"));
  EXPECT_FLOAT_EQ(rig.drags.m_LerpValueOnHorizontal, 0.5f);
  rig.drags.ResetLerpValue(0.875f);
  EXPECT_FLOAT_EQ(rig.drags.m_LerpValueOnVertical, 0.875f);
  ExpectNear(rig.object.Node().Position(), {0, 0, 0});  // the controllers are not moved
  // Resetting changes only the drag controller's own values; this call hands them to the paths.
  // Both get 0.875, and the inverse one turns it into 1 - 0.875 = 0.125.
  rig.drags.SnapToLerpPoint();
  EXPECT_FLOAT_EQ(rig.horizontal.GetCurrentValueOfLerp(), 0.875f);
  EXPECT_FLOAT_EQ(rig.vertical.GetCurrentValueOfLerp(), 0.125f);  // inverse controllers snap too

  rig.drags.ChangeScrollSpeed(0.2f);
  rig.drags.ChangeScrollSpeedOnVertical(0.05f);
  EXPECT_FLOAT_EQ(rig.drags.scrollSpeedOnHorizontal, 0.2f);
  EXPECT_FLOAT_EQ(rig.drags.scrollSpeedOnVertical, 0.05f);
  // The reset brings both axes back to 0.01, the step size that the drag test above counts on.
  rig.drags.ResetScrollSpeed();
  EXPECT_FLOAT_EQ(rig.drags.scrollSpeedOnHorizontal, 0.01f);
  EXPECT_FLOAT_EQ(rig.drags.scrollSpeedOnVertical, 0.01f);
}

}  // namespace
}  // namespace com::orvane::gameplay
