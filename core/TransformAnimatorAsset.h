#pragma once
// A designer-authored animation of scene nodes in their local space: a move by an offset, a turn by
// an angle offset and a change of scale, each shaped by curves, over a set duration, in real-time
// steps of 17 ms. One asset can animate several groups of nodes at once, but never the same node
// twice at a time.
//
// The running animations are engine routines that hold the asset only weakly: an asset unloaded
// mid-animation just stops them. A node destroyed mid-animation stops its animation without the end
// callback, and the animation's other nodes are free again for this asset.

#include <cstddef>
#include <memory>
#include <vector>

#include "core/CoreEnums.h"
#include "engine/callback/Callback.h"
#include "engine/curve/Curve.h"
#include "engine/math/Vec3.h"
#include "engine/object/Handle.h"
#include "engine/object/NodeRef.h"
#include "engine/reflect/DataAsset.h"
#include "engine/routine/FrameRoutine.h"

namespace engine {
class SceneNode;
}

namespace com::orvane::core {

class TransformAnimatorAsset : public engine::DataAsset {
 public:
  using AnimationEnd = engine::Callback<>;

  static constexpr float kMinDuration = 0.1f;
  static constexpr float kMaxDuration = 5.0f;
  // Milliseconds between two steps; the schedule counts this down, whatever the measured time.
  static constexpr float kStepMilliseconds = 17.0f;

  // One running animation: its nodes and where each started.
  class ControllerForDynamicAnimation {
   public:
    struct StartPose {
      engine::Vec3 position;        // P0
      engine::Vec3 targetPosition;  // P1 = P0 + animatedLocalPosition
      engine::Vec3 euler;           // R0
      engine::Vec3 targetEuler;     // R1 = R0 + animatedLocalEulerAngle
      engine::Vec3 scale;           // S0
    };

    // Copies the nodes (null entries left out) and captures their start poses.
    ControllerForDynamicAnimation(const TransformAnimatorAsset& animationParameterReference,
                                  const std::vector<engine::SceneNode*>& listOfTransform);

    const std::vector<engine::NodeRef>& GetAnimatedTransform() const { return nodes_; }
    const std::vector<StartPose>& StartPoses() const { return poses_; }
    // True, and the animation cancelled, when one of its nodes is gone or about to be destroyed.
    bool IsAnyOfTransformIsDestroyed();
    bool IsCancelled() const { return _cancellationTokenSource; }
    bool Animates(const engine::SceneNode& node) const;

   private:
    std::vector<engine::NodeRef> nodes_;
    std::vector<StartPose> poses_;
    bool _cancellationTokenSource = false;
  };

  // Editor fields.
  bool isPositionAnimationEnabled = false;
  bool isRotationAnimationEnabled = false;
  bool isScalingAnimationEnabled = false;
  float durationOfAnimation = 1.0f;  // seconds, 0.1 .. 5

  CoreEnums::AxisType axisTypeForPositionAnimation = CoreEnums::AxisType::OneForAll;
  CoreEnums::TransitionType transitionTypeForPosition = CoreEnums::TransitionType::TransitionIn;
  engine::Vec3 animatedLocalPosition;
  engine::Curve curveForPositionAnimation;
  engine::Curve curveForPositionAnimationOnX;
  engine::Curve curveForPositionAnimationOnY;
  engine::Curve curveForPositionAnimationOnZ;

  CoreEnums::AxisType axisTypeForRotationAnimation = CoreEnums::AxisType::OneForAll;
  engine::Vec3 animatedLocalEulerAngle;  // degrees
  engine::Curve curveForLocalEulerAngleAnimation;
  engine::Curve curveForLocalEulerAngleAnimationOnX;
  engine::Curve curveForLocalEulerAngleAnimationOnY;
  engine::Curve curveForLocalEulerAngleAnimationOnZ;

  CoreEnums::AxisType axisTypeForScalingAnimation = CoreEnums::AxisType::OneForAll;
  CoreEnums::InitialScalePoint initialScalePoint = CoreEnums::InitialScalePoint::Current;
  engine::Vec3 initialLocalScale;
  engine::Vec3 animatedLocalScale;  // absolute, not an offset
  engine::Curve curveForLocalScaleAnimation;
  engine::Curve curveForLocalScaleAnimationOnX;
  engine::Curve curveForLocalScaleAnimationOnY;
  engine::Curve curveForLocalScaleAnimationOnZ;

  // Animates the nodes together: the first step now, then one every 17 ms of real time, and a final
  // step after ceil(duration / 17 ms) steps, after which OnAnimationEnd (if given) is called. When a
  // listed node is already animated by this asset, logs the warning "One of the 'transform' is busy
  // with another animation. Failed To Execute the requested animation" and does nothing.
  void DoAnimate(const std::vector<engine::SceneNode*>& listOfTransforms, AnimationEnd OnAnimationEnd = {});

  // The animations of this asset now running.
  std::size_t RunningAnimationCount() const { return _listOfDynamicAnimation.size(); }
  bool IsAnimating(const engine::SceneNode& node) const;

  // A file may hold durations the editor would not allow: they are brought into its range.
  void OnLoaded() override;

 private:
  using Controller = ControllerForDynamicAnimation;

  // Takes a finished or abandoned animation off the list however its routine ends (even when the
  // engine drops it), so its nodes never stay busy.
  struct ListRelease {
    engine::Ref<TransformAnimatorAsset> asset;
    const Controller* controller;
    ~ListRelease();
  };

  bool IsAnyTransformAlreadyAnimating(const std::vector<engine::SceneNode*>& listOfTransforms) const;
  void OnRemovingAnimationFromTheList(const Controller& controller, const AnimationEnd& OnAnimationEnd);
  void RemoveFromList(const Controller* controller);
  // t in 0..1 along the schedule.
  void ApplyStep(const Controller& controller, float t) const;
  void ApplyFinalStep(const Controller& controller) const;

  static engine::FrameRoutine Animate(engine::Ref<TransformAnimatorAsset> asset, std::shared_ptr<Controller> controller,
                                      float durationMilliseconds, AnimationEnd OnAnimationEnd);

  std::vector<std::shared_ptr<Controller>> _listOfDynamicAnimation;
};

}  // namespace com::orvane::core
