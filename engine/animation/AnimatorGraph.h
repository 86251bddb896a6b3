#pragma once
// What an animator plays: its parameters, states and the transitions between them. A graph is
// either a data asset (AnimatorGraphAsset, shared by animators) or written inline on the Animator.
//
// Transitions are tried in list order each frame, those from any state first, and the first whose
// conditions all hold starts; the triggers among its conditions are then consumed (reset). While a
// transition blends, only transitions from any state are tried; one that starts interrupts the
// blend from the pose shown at that moment. A transition from any state to the state playing now
// (or being blended to) is taken only with canTransitionToSelf; a transition listed from a state to
// that same state is always allowed. With hasExitTime, a transition also waits for the state's
// normalised time to reach exitTime (looping states: each time a pass crosses it).

#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/object/Handle.h"
#include "engine/reflect/DataAsset.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Trigger;
  float defaultFloat = 0.0f;
  int defaultInt = 0;
  bool defaultBool = false;
};

// If / IfNot: a trigger is set, a bool is true (or not). Greater / Less: floats and ints against
// the threshold. Equals / NotEqual: ints (and floats, exactly).
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  std::string parameter;
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0.0f;
};

struct AnimatorState {
  std::string name;
  Ref<AnimationClip> clip;        // the clip asset; when empty, inlineClip plays
  AnimationClipData inlineClip;
  float speed = 1.0f;
  // A float parameter multiplied into the speed (declared as a float of default 1 when missing).
  std::string speedParameter;
  bool loop = false;              // a state that does not loop holds its last pose
};

struct AnimatorTransition {
  std::string from;               // ignored with anyState
  bool anyState = false;
  std::string to;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1.0f;          // normalised time of the state left
  float duration = 0.0f;          // seconds of blending; 0 switches at once
  bool canTransitionToSelf = false;
};

struct AnimatorGraph {
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  std::string defaultState;       // empty: the first state
};

class AnimatorGraphAsset : public DataAsset, public AnimatorGraph {
 public:
  // Refuses, with a LoadError naming the entry, a graph whose parts do not hold together
  // (AnimatorGraphCheck.h).
  void OnLoaded() override;
};

// A graph written inline on an Animator is checked as it is read, like a graph asset.
template <>
struct CodecOf<AnimatorGraph> {
  static const ValueCodec& Get();
};

}  // namespace engine
