/*
 * Moves, turns and scales a group of scene nodes over time, following curves authored in an asset.
 * DoAnimate refuses a group with a busy node; otherwise it records the start poses in a
 * controller, lists the controller and starts the Animate routine. Animate applies one pose per
 * step, then the final pose, unlists the controller and calls the end callback. The list is what
 * marks nodes as busy, so an entry must go however its routine ends. Curves and switches are read
 * from the asset at each step, while the recorded poses stay fixed.
 */
#include "core/TransformAnimatorAsset.h"

#include <algorithm>
#include <utility>

#include "core/CurveFieldCodec.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/math/MathUtil.h"
#include "engine/object/SceneNode.h"
#include "engine/object/SceneObject.h"
#include "engine/reflect/TypeRegistry.h"

namespace com::orvane::core {
namespace {

using engine::Vec3;
using Asset = TransformAnimatorAsset;

const engine::RegisterAsset<Asset> kTransformAnimatorAssetType{"TransformAnimatorAsset", [](auto& t) {
  t.Field("isPositionAnimationEnabled", &Asset::isPositionAnimationEnabled, "Animate the nodes' local position");
  t.Field("isRotationAnimationEnabled", &Asset::isRotationAnimationEnabled, "Animate the nodes' local rotation");
  t.Field("isScalingAnimationEnabled", &Asset::isScalingAnimationEnabled, "Animate the nodes' local scale");
  t.Field("durationOfAnimation", &Asset::durationOfAnimation,
      "Length of the animation in seconds (0.1..5, clamped on load)");
  t.Field("axisTypeForPositionAnimation", &Asset::axisTypeForPositionAnimation,
      "One curve for all axes, or one per axis (per axis, the curves scale the start position)");
  t.Field("transitionTypeForPosition", &Asset::transitionTypeForPosition,
      "In: from start + offset back to the start; out: from the start to start + offset");
  t.Field("animatedLocalPosition", &Asset::animatedLocalPosition,
      "Offset from the start position (local units); every position animation ends back at the start");
  t.Field("curveForPositionAnimation", &Asset::curveForPositionAnimation,
      "Progress (0..1) of the position over the animation's time 0..1, for all axes");
  t.Field("curveForPositionAnimationOnX", &Asset::curveForPositionAnimationOnX,
      "Per-axis mode, transition out: factor on the start position's x over time 0..1");
  t.Field("curveForPositionAnimationOnY", &Asset::curveForPositionAnimationOnY,
      "Per-axis mode, transition out: factor on the start position's y over time 0..1");
  t.Field("curveForPositionAnimationOnZ", &Asset::curveForPositionAnimationOnZ,
      "Per-axis mode, transition out: factor on the start position's z over time 0..1");
  t.Field("axisTypeForRotationAnimation", &Asset::axisTypeForRotationAnimation,
      "One curve for all axes, or one per axis (per axis, the curves scale the target angles)");
  t.Field("animatedLocalEulerAngle", &Asset::animatedLocalEulerAngle,
      "Turn added to the start angles, in degrees per axis");
  t.Field("curveForLocalEulerAngleAnimation", &Asset::curveForLocalEulerAngleAnimation,
      "Progress (0..1) from the start angles to the turned ones over time 0..1");
  t.Field("curveForLocalEulerAngleAnimationOnX", &Asset::curveForLocalEulerAngleAnimationOnX,
      "Per-axis mode: factor on the target x angle over time 0..1");
  t.Field("curveForLocalEulerAngleAnimationOnY", &Asset::curveForLocalEulerAngleAnimationOnY,
      "Per-axis mode: factor on the target y angle over time 0..1");
  t.Field("curveForLocalEulerAngleAnimationOnZ", &Asset::curveForLocalEulerAngleAnimationOnZ,
      "Per-axis mode: factor on the target z angle over time 0..1");
  t.Field("axisTypeForScalingAnimation", &Asset::axisTypeForScalingAnimation,
      "One curve for all axes, or one per axis");
  t.Field("initialScalePoint", &Asset::initialScalePoint,
      "Start the scale from the node's present scale, or from initialLocalScale");
  t.Field("initialLocalScale", &Asset::initialLocalScale, "Starting scale when initialScalePoint is New");
  t.Field("animatedLocalScale", &Asset::animatedLocalScale, "Scale to reach (absolute, not an offset)");
  t.Field("curveForLocalScaleAnimation", &Asset::curveForLocalScaleAnimation,
      "Progress (0..1) from the start scale to animatedLocalScale over time 0..1");
  t.Field("curveForLocalScaleAnimationOnX", &Asset::curveForLocalScaleAnimationOnX,
      "Per-axis mode: progress of the x scale over time 0..1");
  t.Field("curveForLocalScaleAnimationOnY", &Asset::curveForLocalScaleAnimationOnY,
      "Per-axis mode: progress of the y scale over time 0..1");
  t.Field("curveForLocalScaleAnimationOnZ", &Asset::curveForLocalScaleAnimationOnZ,
      "Per-axis mode: progress of the z scale over time 0..1");
}};

constexpr const char* kBusyWarning =
    "One of the 'transform' is busy with another animation. Failed To Execute the requested animation";

// A node whose object is only waiting to be destroyed counts as gone too, so the animation stops
// before the handle empties.
bool IsGone(const engine::NodeRef& ref) {
  const engine::SceneNode* node = ref.Get();
  return !node || node->Object().IsDestroyPending();
}

}  // namespace

// ---- one running animation ----

Asset::ControllerForDynamicAnimation::ControllerForDynamicAnimation(const Asset& animationParameterReference,
                                                                    const std::vector<engine::SceneNode*>& listOfTransform) {
  const Asset& a = animationParameterReference;
  nodes_.reserve(listOfTransform.size());
  poses_.reserve(listOfTransform.size());
  // Null entries are dropped from both lists together, which keeps poses_[i] the pose of
  // nodes_[i]; ApplyStep and ApplyFinalStep rely on that.
  for (engine::SceneNode* node : listOfTransform) {
    if (!node) continue;
    StartPose pose;
    pose.position = node->LocalPosition();
    // Targets for position and angles are fixed here: a start x of 1 with an offset of 2 gives 3,
    // even if the asset's offset changes during the run. The target scale is not recorded;
    // ApplyStep reads it from the asset.
    pose.targetPosition = pose.position + a.animatedLocalPosition;
    pose.euler = node->LocalEulerAngles();
    pose.targetEuler = pose.euler + a.animatedLocalEulerAngle;
    pose.scale = a.initialScalePoint == CoreEnums::InitialScalePoint::New ? a.initialLocalScale : node->LocalScale();
    nodes_.emplace_back(node);
    poses_.push_back(pose);
  }
}

// One lost node ends the animation for the whole group. The flag is not reset here, so later calls
// keep returning true.
bool Asset::ControllerForDynamicAnimation::IsAnyOfTransformIsDestroyed() {
  if (std::any_of(nodes_.begin(), nodes_.end(), IsGone)) _cancellationTokenSource = true;
  return _cancellationTokenSource;
}

bool Asset::ControllerForDynamicAnimation::Animates(const engine::SceneNode& node) const {
  // Compares node identity. A handle that has emptied yields null and so matches no node.
  return std::any_of(nodes_.begin(), nodes_.end(), [&node](const engine::NodeRef& r) { return r.Get() == &node; });
}

// ---- the asset ----

void Asset::OnLoaded() {
  // NaN too becomes the shortest animation.
  const float d = durationOfAnimation;
  // The order of the comparisons matters: NaN fails the first one and falls to kMinDuration, where
  // std::clamp would hand NaN back.
  durationOfAnimation = d >= kMinDuration ? (d <= kMaxDuration ? d : kMaxDuration) : kMinDuration;
}

bool Asset::IsAnimating(const engine::SceneNode& node) const {
  return std::any_of(_listOfDynamicAnimation.begin(), _listOfDynamicAnimation.end(),
                     [&node](const std::shared_ptr<Controller>& c) { return c->Animates(node); });
}

// Null entries never count as busy, matching the constructor, which leaves them out.
bool Asset::IsAnyTransformAlreadyAnimating(const std::vector<engine::SceneNode*>& listOfTransforms) const {
  return std::any_of(listOfTransforms.begin(), listOfTransforms.end(),
                     [this](const engine::SceneNode* n) { return n && IsAnimating(*n); });
}

// All or nothing: a single busy node refuses the whole group, and OnAnimationEnd is then not
// called.
void Asset::DoAnimate(const std::vector<engine::SceneNode*>& listOfTransforms, AnimationEnd OnAnimationEnd) {
  if (IsAnyTransformAlreadyAnimating(listOfTransforms)) {
    engine::Log::Warning(kBusyWarning);
    return;
  }
  // The first non-null node decides the engine; the current one serves only when the list has no
  // node. Such an empty run still waits out the duration and then calls OnAnimationEnd.
  engine::Engine* engine = engine::Engine::Current();
  for (engine::SceneNode* n : listOfTransforms) {
    if (n) {
      engine = &n->Object().GetEngine();
      break;
    }
  }
  if (!engine) {
    engine::Log::Error("TransformAnimatorAsset '" + AssetName() + "': no engine runs, nothing is animated");
    return;
  }
  auto controller = std::make_shared<Controller>(*this, listOfTransforms);
  // Listed before the first step runs: an animation that ends at once takes itself off again.
  _listOfDynamicAnimation.push_back(controller);
  // In float, as the step count is defined: in double, 0.17 s would be 170.0000018 ms and take a
  // step too many.
  const float duration = durationOfAnimation * 1000.0f;
  // The routine gets a handle to the asset instead of a bare pointer, because the asset may be
  // destroyed while the routine waits.
  engine->Routines().Start(Animate(engine::Ref<Asset>(this), std::move(controller), duration, std::move(OnAnimationEnd)),
                           nullptr);
}

engine::FrameRoutine Asset::Animate(engine::Ref<Asset> asset, std::shared_ptr<Controller> controller,
                                    float durationMilliseconds, AnimationEnd OnAnimationEnd) {
  // Covers the early returns and a routine dropped mid-wait. The raw pointer stays valid because
  // the routine's own controller parameter outlives this local.
  const ListRelease release{asset, controller.get()};
  const engine::WaitRealSeconds wait{static_cast<double>(kStepMilliseconds) / 1000.0};
  float remaining = durationMilliseconds;
  // Time is counted in steps: with a duration of 1000 and 250 remaining, t is 0.75. The first step
  // has t = 0, and t = 1 is left to ApplyFinalStep. A duration of 0 skips the loop and goes
  // straight to the final pose.
  while (remaining > 0.0f) {
    // Looked up again after every wait, since asset and nodes may have gone meanwhile. Stopping
    // here skips the final pose and OnAnimationEnd.
    const Asset* a = asset.Get();
    if (!a || controller->IsAnyOfTransformIsDestroyed()) co_return;
    a->ApplyStep(*controller, 1.0f - remaining / durationMilliseconds);
    co_await wait;
    remaining -= kStepMilliseconds;
  }
  Asset* a = asset.Get();
  if (!a || controller->IsAnyOfTransformIsDestroyed()) co_return;
  a->ApplyFinalStep(*controller);
  a->OnRemovingAnimationFromTheList(*controller, OnAnimationEnd);
}

Asset::ListRelease::~ListRelease() {
  // After a normal end the entry is already gone and this removes nothing. An animation started by
  // the callback has its own controller, so its entry stays.
  if (Asset* a = asset.Get()) a->RemoveFromList(controller);
}

void Asset::RemoveFromList(const Controller* controller) {
  std::erase_if(_listOfDynamicAnimation, [controller](const std::shared_ptr<Controller>& c) { return c.get() == controller; });
}

void Asset::OnRemovingAnimationFromTheList(const Controller& controller, const AnimationEnd& OnAnimationEnd) {
  // Unlisted before the callback, so that the callback can start a new animation on the same nodes
  // without being refused as busy.
  RemoveFromList(&controller);
  if (OnAnimationEnd) OnAnimationEnd();
}

namespace {

// The curves give factors, not progress: 2 with a curve value of 0.5 becomes 1, and an axis at 0
// stays at 0 whatever its curve says.
Vec3 PerAxis(Vec3 v, const engine::Curve& x, const engine::Curve& y, const engine::Curve& z, float t) {
  return {v.x * x.Evaluate(t), v.y * y.Evaluate(t), v.z * z.Evaluate(t)};
}

}  // namespace

// Each pose is computed from the recorded start, not from the node's present state, so steps do
// not add up errors. Changes made elsewhere to an animated property are overwritten at the next
// step; a property whose switch is off is not touched.
void Asset::ApplyStep(const Controller& controller, float t) const {
  using engine::math::Lerp;
  const auto& nodes = controller.GetAnimatedTransform();
  const auto& poses = controller.StartPoses();
  for (size_t i = 0; i < nodes.size(); ++i) {
    engine::SceneNode* node = nodes[i].Get();
    if (!node) continue;
    const Controller::StartPose& s = poses[i];
    if (isPositionAnimationEnabled) {
      const bool out = transitionTypeForPosition == CoreEnums::TransitionType::TransitionOut;
      if (axisTypeForPositionAnimation == CoreEnums::AxisType::OneForAll) {
        // Transition in swaps the ends. With a start x of 1, an offset of 2 and a curve value of
        // 0.25, out gives 1.5 and in gives 2.5.
        const Vec3 from = out ? s.position : s.targetPosition;
        const Vec3 to = out ? s.targetPosition : s.position;
        node->SetLocalPosition(Vec3::Lerp(from, to, curveForPositionAnimation.Evaluate(t)));
      } else if (out) {
        // The per-axis curves scale the starting position; the offset plays no part.
        node->SetLocalPosition(PerAxis(s.position, curveForPositionAnimationOnX, curveForPositionAnimationOnY,
                                       curveForPositionAnimationOnZ, t));
      } else {
        // No curve is read in this case: the node holds start + offset until ApplyFinalStep puts
        // it back.
        node->SetLocalPosition(s.targetPosition);
      }
    }
    if (isRotationAnimationEnabled) {
      if (axisTypeForRotationAnimation == CoreEnums::AxisType::OneForAll) {
        node->SetLocalEulerAngles(Vec3::Lerp(s.euler, s.targetEuler, curveForLocalEulerAngleAnimation.Evaluate(t)));
      } else {
        // Scales the target angle instead of blending from the start: start 10 and turn 90 make a
        // target of 100, so a factor of 0.5 gives 50, where the single curve would give 55.
        node->SetLocalEulerAngles(PerAxis(s.targetEuler, curveForLocalEulerAngleAnimationOnX,
                                          curveForLocalEulerAngleAnimationOnY, curveForLocalEulerAngleAnimationOnZ, t));
      }
    }
    if (isScalingAnimationEnabled) {
      if (axisTypeForScalingAnimation == CoreEnums::AxisType::OneForAll) {
        node->SetLocalScale(Vec3::Lerp(s.scale, animatedLocalScale, curveForLocalScaleAnimation.Evaluate(t)));
      } else {
        // Unlike the per-axis position and rotation, this blends from start to target: 1 to 3 at a
        // curve value of 0.5 gives 2.
        node->SetLocalScale({Lerp(s.scale.x, animatedLocalScale.x, curveForLocalScaleAnimationOnX.Evaluate(t)),
                             Lerp(s.scale.y, animatedLocalScale.y, curveForLocalScaleAnimationOnY.Evaluate(t)),
                             Lerp(s.scale.z, animatedLocalScale.z, curveForLocalScaleAnimationOnZ.Evaluate(t))});
      }
    }
  }
}

void Asset::ApplyFinalStep(const Controller& controller) const {
  // Rotation and scale take their t = 1 pose; every position animation ends where it started.
  ApplyStep(controller, 1.0f);
  // With position animation off, the node keeps whatever position it has. Otherwise the loop must
  // follow ApplyStep, which has just written the position for t = 1, possibly the full offset.
  if (!isPositionAnimationEnabled) return;
  const auto& nodes = controller.GetAnimatedTransform();
  const auto& poses = controller.StartPoses();
  for (size_t i = 0; i < nodes.size(); ++i) {
    if (engine::SceneNode* node = nodes[i].Get()) node->SetLocalPosition(poses[i].position);
  }
}

}  // namespace com::orvane::core
