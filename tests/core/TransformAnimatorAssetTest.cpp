/*
 * Checks how an animator asset moves, turns and scales scene nodes over engine frames. Tests
 * configure an asset, call DoAnimate, which carries out the step at t = 0 before it returns, then
 * run frames and read the node's local transform. A step advances the animation by 17 ms however
 * long the frame lasted, so expected values come from step counts and not from elapsed time. The
 * later tests cover what ends an animation: its last step, a destroyed node or a destroyed asset,
 * with EndCount telling the first from the other two.
 */
#include "core/TransformAnimatorAsset.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/fixtures/coreacct/FieldFile.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/object/SceneNode.h"

namespace com::orvane::core {
namespace {

using engine::Curve;
using engine::Vec3;
using Axis = CoreEnums::AxisType;
using Transition = CoreEnums::TransitionType;

constexpr const char* kBusy = "One of the 'transform' is busy with another animation. Failed To Execute the requested animation";
// ceil(1000 / 17) timed steps; the final step comes one frame after the last of them at 60 fps.
constexpr int kDefaultSteps = 59;

void ExpectNear(Vec3 actual, Vec3 expected, const char* what, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// Counts how often an animation reports its end. The callback holds a pointer to this object, so
// the counter must stay in place and outlive any animation that may still call it.
struct EndCount {
  int calls = 0;
  TransformAnimatorAsset::AnimationEnd Callback() {
    return TransformAnimatorAsset::AnimationEnd::FromCallable([this] { ++calls; });
  }
};

class TransformAnimatorAssetTest : public ::testing::Test {
 protected:
  engine::SceneNode& Node(const char* name, Vec3 position = {}) {
    engine::SceneNode& n = engine_.CreateObject(name).Node();
    n.SetLocalPosition(position);
    return n;
  }

  // Moves by `offset` along a rising linear curve.
  static void MoveBy(TransformAnimatorAsset& a, Vec3 offset, Transition transition) {
    a.isPositionAnimationEnabled = true;
    a.transitionTypeForPosition = transition;
    a.animatedLocalPosition = offset;
    a.curveForPositionAnimation = Curve::Linear(0, 0, 1, 1);
  }

  EndCount ends_;  // outlives the engine's routines
  engine::Engine engine_;
  TransformAnimatorAsset asset_;
  engine::LogCapture log_;
};

// The step count, not the clock, decides how long an animation lasts: the default 1000 ms need 59
// steps at either rate, which is 59 / 60 = 0.98 s at 60 fps but 59 / 30 = 1.97 s at 30 fps.
TEST_F(TransformAnimatorAssetTest, StepsComeFromTheFixedSeventeenMillisecondCountdown) {
  const struct {
    const char* name;
    double frameSeconds;
  } rates[] = {{"60 fps", 1.0 / 60}, {"30 fps", 1.0 / 30}};
  for (const auto& rate : rates) {
    SCOPED_TRACE(rate.name);
    engine::Engine engine({.clock = std::make_unique<engine::HeadlessClock>(rate.frameSeconds)});
    TransformAnimatorAsset asset;
    MoveBy(asset, {1000, 0, 0}, Transition::TransitionOut);
    engine::SceneNode& node = engine.CreateObject("Mover").Node();
    EndCount ends;
    asset.DoAnimate({&node}, ends.Callback());
    EXPECT_EQ(node.LocalPosition().x, 0.0f) << "the first step runs at once, at t = 0";
    // Covers steps 2 to 59, one per frame. At k = 58 the countdown stands at 1000 - 58 * 17 = 14
    // ms, still above zero, so x is 986 and the end needs one more frame.
    for (int k = 1; k < kDefaultSteps; ++k) {
      engine.RunFrame();
      // t = 1 - remaining / 1000 with remaining counted down by 17 per step, whatever the frame time.
      ASSERT_NEAR(node.LocalPosition().x, 17.0f * static_cast<float>(k), 1e-2f) << "step " << k + 1;
    }
    EXPECT_EQ(ends.calls, 0);
    engine.RunFrame();
    EXPECT_EQ(ends.calls, 1);
    EXPECT_EQ(node.LocalPosition().x, 0.0f) << "a position animation ends where it started";
    EXPECT_NEAR(engine.GetTime().RealTime(), kDefaultSteps * rate.frameSeconds, 1e-9);
    EXPECT_EQ(asset.RunningAnimationCount(), 0u);
  }
}

TEST_F(TransformAnimatorAssetTest, DurationsOnTheSeventeenMillisecondGridTakeExactlyTheirSteps) {
  // On the grid the countdown must reach zero exactly: 0.17 s is 170 ms and takes 10 steps. The
  // float 0.17f lies slightly above 0.17, so an excess carried into the countdown would cost an
  // eleventh. 0.5 s is off the grid, and 500 / 17 = 29.4 rounds up to 30.
  const struct {
    float seconds;
    int steps;
  } cases[] = {{0.17f, 10}, {0.34f, 20}, {0.68f, 40}, {0.85f, 50}, {1.7f, 100}, {3.4f, 200}, {0.5f, 30}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    engine::Engine engine;
    TransformAnimatorAsset asset;
    asset.durationOfAnimation = c.seconds;
    MoveBy(asset, {1, 0, 0}, Transition::TransitionIn);
    engine::SceneNode& node = engine.CreateObject("Mover").Node();
    EndCount ends;
    asset.DoAnimate({&node}, ends.Callback());
    // The first step ran inside DoAnimate, so steps - 1 frames bring the last timed step, and the
    // frame after it brings the end.
    engine.RunFrames(c.steps - 1);
    EXPECT_EQ(ends.calls, 0);
    engine.RunFrame();
    EXPECT_EQ(ends.calls, 1);
  }
}

// P1 is P0 plus the offset, here (11, 2, 3). After 24 frames t is 24 * 17 / 1000 = 0.408, so x is
// 1 + 4.08 = 5.08 on the way out and 11 - 4.08 = 6.92 on the way in. The final step puts the node
// at P0 whatever the curves gave before it, even where a per-axis curve had y at 4.
TEST_F(TransformAnimatorAssetTest, PositionTransitionsRunBetweenTheStartAndTheOffset) {
  const struct {
    const char* name;
    Axis axis;
    Transition transition;
    Vec3 first, middle, last;
  } cases[] = {
      // P0 = (1, 2, 3), offset (10, 0, 0).
      {"out: P0 to P1, then back to P0", Axis::OneForAll, Transition::TransitionOut, {1, 2, 3}, {5.08f, 2, 3}, {1, 2, 3}},
      {"in: P1 to P0, and it stays", Axis::OneForAll, Transition::TransitionIn, {11, 2, 3}, {6.92f, 2, 3}, {1, 2, 3}},
      // Per-axis curves (x: linear 0..1, y: 2, z: 0) scale P0; the offset plays no part.
      {"per axis out: P0 times the curves", Axis::Seperate, Transition::TransitionOut, {0, 4, 0}, {0.408f, 4, 0}, {1, 2, 3}},
      {"per axis in: held at P1", Axis::Seperate, Transition::TransitionIn, {11, 2, 3}, {11, 2, 3}, {1, 2, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TransformAnimatorAsset asset;
    MoveBy(asset, {10, 0, 0}, c.transition);
    asset.axisTypeForPositionAnimation = c.axis;
    // Set in the one-for-all cases too, where y staying at 2 instead of going to 4 shows that
    // these curves are not used.
    asset.curveForPositionAnimationOnX = Curve::Linear(0, 0, 1, 1);
    asset.curveForPositionAnimationOnY = Curve::Constant(0, 1, 2);
    asset.curveForPositionAnimationOnZ = Curve::Constant(0, 1, 0);
    engine::SceneNode& node = Node("Mover", {1, 2, 3});
    asset.DoAnimate({&node});
    ExpectNear(node.LocalPosition(), c.first, "first step");
    engine_.RunFrames(24);  // t = 0.408
    ExpectNear(node.LocalPosition(), c.middle, "step 25");
    engine_.RunFrames(kDefaultSteps - 24);
    ExpectNear(node.LocalPosition(), c.last, "final step");
    EXPECT_EQ(asset.RunningAnimationCount(), 0u);
    engine_.Destroy(node.Object());
    engine_.RunFrame();
  }
}

// R1 is the start plus the animated angles: (10, 0, 0) + (40, 60, 0) = (50, 60, 0). The single
// curve blends from R0 to R1, while per-axis curves multiply R1 and leave R0 out, so the second
// node jumps from 10 to 50 * 0.5 = 25 degrees at its first step.
TEST_F(TransformAnimatorAssetTest, RotationBlendsOrMultipliesTheTargetAngles) {
  asset_.isRotationAnimationEnabled = true;
  asset_.animatedLocalEulerAngle = {40, 60, 0};
  asset_.curveForLocalEulerAngleAnimation = Curve::Linear(0, 0, 1, 1);
  engine::SceneNode& blended = Node("Blended");
  blended.SetLocalEulerAngles({10, 0, 0});
  asset_.DoAnimate({&blended});
  ExpectNear(blended.LocalEulerAngles(), {10, 0, 0}, "R0 at t = 0");
  engine_.RunFrames(kDefaultSteps);
  ExpectNear(blended.LocalEulerAngles(), {50, 60, 0}, "R1 at the end");

  TransformAnimatorAsset perAxis;
  perAxis.isRotationAnimationEnabled = true;
  perAxis.axisTypeForRotationAnimation = Axis::Seperate;
  perAxis.animatedLocalEulerAngle = {40, 60, 0};
  perAxis.curveForLocalEulerAngleAnimationOnX = Curve::Constant(0, 1, 0.5f);
  perAxis.curveForLocalEulerAngleAnimationOnY = Curve::Linear(0, 0, 1, 1);
  perAxis.curveForLocalEulerAngleAnimationOnZ = Curve::Constant(0, 1, 3);
  engine::SceneNode& multiplied = Node("Multiplied");
  multiplied.SetLocalEulerAngles({10, 0, 0});
  perAxis.DoAnimate({&multiplied});
  ExpectNear(multiplied.LocalEulerAngles(), {25, 0, 0}, "R1 times the curves at t = 0");
  engine_.RunFrames(24);
  ExpectNear(multiplied.LocalEulerAngles(), {25, 60 * 0.408f, 0}, "step 25");
  // Rotation keeps the value of its final step, unlike position, which goes back to its start.
  engine_.RunFrames(kDefaultSteps - 24);
  ExpectNear(multiplied.LocalEulerAngles(), {25, 60, 0}, "t = 1");
}

TEST_F(TransformAnimatorAssetTest, ScaleBlendsFromTheChosenStartWithTheFactorClamped) {
  asset_.isScalingAnimationEnabled = true;
  // With New the blend starts from initialLocalScale, whatever scale the node has; perAxis below
  // leaves this setting alone and starts from the node's own scale.
  asset_.initialScalePoint = CoreEnums::InitialScalePoint::New;
  asset_.initialLocalScale = {0.5f, 0.5f, 0.5f};
  asset_.animatedLocalScale = {2, 2, 2};
  asset_.curveForLocalScaleAnimation = Curve::Linear(0, 0, 1, 1);
  engine::SceneNode& grown = Node("Grown");
  asset_.DoAnimate({&grown});
  ExpectNear(grown.LocalScale(), {0.5f, 0.5f, 0.5f}, "the authored start scale at the first step");
  engine_.RunFrames(24);
  ExpectNear(grown.LocalScale(), Vec3{0.5f, 0.5f, 0.5f} + Vec3{1.5f, 1.5f, 1.5f} * 0.408f, "growing");
  engine_.RunFrames(kDefaultSteps - 24);
  ExpectNear(grown.LocalScale(), {2, 2, 2}, "the target");

  TransformAnimatorAsset perAxis;
  perAxis.isScalingAnimationEnabled = true;
  perAxis.axisTypeForScalingAnimation = Axis::Seperate;
  // Without the clamp x would become 1 + 2 * 4 = 9 and y would become 1 + (-1) * (-1) = 2. With it
  // x reaches the target 3, y stays at its start 1 and z lands halfway between 1 and 5.
  perAxis.animatedLocalScale = {3, 0, 5};
  perAxis.curveForLocalScaleAnimationOnX = Curve::Constant(0, 1, 4);   // clamped to 1
  perAxis.curveForLocalScaleAnimationOnY = Curve::Constant(0, 1, -1);  // clamped to 0
  perAxis.curveForLocalScaleAnimationOnZ = Curve::Constant(0, 1, 0.5f);
  engine::SceneNode& current = Node("Current");
  current.SetLocalScale({1, 1, 1});
  perAxis.DoAnimate({&current});
  ExpectNear(current.LocalScale(), {3, 1, 3}, "from the present scale, each axis by its own curve");
}

TEST_F(TransformAnimatorAssetTest, ANodeIsBusyOnlyForTheAssetAnimatingIt) {
  MoveBy(asset_, {1, 0, 0}, Transition::TransitionOut);
  TransformAnimatorAsset other;
  MoveBy(other, {0, 1, 0}, Transition::TransitionOut);
  engine::SceneNode& a = Node("A");
  engine::SceneNode& b = Node("B");
  EndCount second;

  asset_.DoAnimate({&a}, ends_.Callback());
  // The free node stands first in the list, so this also shows that a busy node later in the list
  // keeps the earlier ones from being started.
  asset_.DoAnimate({&b, &a}, second.Callback());
  EXPECT_EQ(log_.Count(kBusy), 1);
  EXPECT_FALSE(asset_.IsAnimating(b)) << "nothing of a refused request is animated";
  other.DoAnimate({&a}, second.Callback());
  EXPECT_EQ(log_.Count(kBusy), 1) << "another asset may animate the same node";
  EXPECT_EQ(asset_.RunningAnimationCount(), 1u);

  engine_.RunFrames(kDefaultSteps);
  EXPECT_EQ(ends_.calls, 1);
  EXPECT_EQ(second.calls, 1) << "only the other asset's animation called it";
  asset_.DoAnimate({&a, &b});
  EXPECT_EQ(log_.Count(kBusy), 1) << "free again once its animation ended";
}

// Nodes passed in one DoAnimate call share one animation: losing one of them stops it for the
// others, without the final step that would put them back at their start.
TEST_F(TransformAnimatorAssetTest, ADestroyedNodeStopsItsAnimationAndFreesTheOthers) {
  MoveBy(asset_, {1000, 0, 0}, Transition::TransitionOut);
  engine::SceneNode& doomed = Node("Doomed");
  engine::SceneNode& survivor = Node("Survivor");
  asset_.DoAnimate({&doomed, &survivor}, ends_.Callback());
  engine_.RunFrames(3);
  engine_.Destroy(doomed.Object());
  // These two frames follow the destroy and must leave the survivor at 3 * 17 = 51 instead of
  // moving it on to 85.
  engine_.RunFrames(2);
  const float left = survivor.LocalPosition().x;
  EXPECT_NEAR(left, 17.0f * 3, 1e-2f) << "the last step before the destroy";

  engine_.RunFrames(kDefaultSteps);
  EXPECT_EQ(ends_.calls, 0) << "no end callback";
  EXPECT_EQ(survivor.LocalPosition().x, left) << "no final step";
  EXPECT_EQ(asset_.RunningAnimationCount(), 0u);

  asset_.DoAnimate({&survivor}, ends_.Callback());
  EXPECT_EQ(log_.Count(kBusy), 0);
  engine_.RunFrames(kDefaultSteps);
  EXPECT_EQ(ends_.calls, 1);
}

TEST_F(TransformAnimatorAssetTest, AnAssetUnloadedMidAnimationJustStopsIt) {
  auto asset = std::make_unique<TransformAnimatorAsset>();
  MoveBy(*asset, {1000, 0, 0}, Transition::TransitionOut);
  engine::SceneNode& node = Node("Node");
  asset->DoAnimate({&node}, ends_.Callback());
  engine_.RunFrames(2);
  // Frames go on after the asset is gone, so what is left of the animation must not reach into it.
  // The node stays at 2 * 17 = 34, with no step back to its start and no callback.
  asset.reset();
  engine_.RunFrames(kDefaultSteps);
  EXPECT_NEAR(node.LocalPosition().x, 34.0f, 1e-2f);
  EXPECT_EQ(ends_.calls, 0);
}

TEST_F(TransformAnimatorAssetTest, ConfiguredFromAnAssetFile) {
  coreacct_test::FieldFile reader;
  reader.Read(asset_, coreacct_test::FieldFile::Load("PopIn.json"));
  // The duration ends up at the lower limit, which is 100 ms; the six frames run below follow from
  // it.
  EXPECT_EQ(asset_.durationOfAnimation, TransformAnimatorAsset::kMinDuration) << "held to the editor's range";
  EXPECT_EQ(asset_.axisTypeForScalingAnimation, Axis::Seperate);
  EXPECT_EQ(asset_.initialScalePoint, CoreEnums::InitialScalePoint::New);

  engine::SceneNode& node = Node("Pop");
  asset_.DoAnimate({&node}, ends_.Callback());
  ExpectNear(node.LocalScale(), {0, 0, 0}, "from the authored start");
  ExpectNear(node.LocalPosition(), {0, -2, 0}, "from the offset");
  engine_.RunFrames(6);  // ceil(100 / 17) steps
  EXPECT_EQ(ends_.calls, 1);
  ExpectNear(node.LocalScale(), {1, 1, 1}, "to the target");
  ExpectNear(node.LocalPosition(), {0, 0, 0}, "to the rest pose");
}

}  // namespace
}  // namespace com::orvane::core
