/*
 * Ties the graph structs to the reflection registry, so that files can fill them by key and enum
 * name, and applies the consistency check on both ways a graph is read. The constants register
 * their types during static initialisation. A graph asset is read field by field by AssetDatabase
 * and checked in OnLoaded, while a graph inside another object goes through the codec, which reads
 * the record and checks it at once. Either way a LoadError from the check refuses the graph. The
 * key strings are the file format: renaming one makes existing files fail with an unknown field.
 */
#include "engine/animation/AnimatorGraph.h"

#include <nlohmann/json.hpp>

#include "engine/animation/AnimatorGraphCheck.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

// AssetDatabase calls this once all fields have been read without error; earlier the names could
// not be compared, since a transition may be read before the states it names. A throw here keeps
// the asset out of the database.
void AnimatorGraphAsset::OnLoaded() { CheckAnimatorGraph(*this); }

const ValueCodec& CodecOf<AnimatorGraph>::Get() {
  static constexpr ValueCodec kCodec{
      [](void* out, const nlohmann::json& v, LoadContext& ctx) {
        codec::ReadRecord(typeid(AnimatorGraph), out, v, ctx);
        // Runs after the whole record is in place, as the check compares entries across lists; if
        // the read throws, it is not reached.
        CheckAnimatorGraph(*static_cast<const AnimatorGraph*>(out));
      },
      [](const void* in, nlohmann::json& out) { codec::WriteRecord(typeid(AnimatorGraph), in, out); },
      [](void* value, const ReferenceMap& map) { codec::RemapRecord(typeid(AnimatorGraph), value, map); }};
  return kCodec;
}

const RegisterEnum<AnimatorParameterType> kAnimatorParameterTypeType{"AnimatorParameterType",
                                                                     {{"Float", AnimatorParameterType::Float},
                                                                      {"Int", AnimatorParameterType::Int},
                                                                      {"Bool", AnimatorParameterType::Bool},
                                                                      {"Trigger", AnimatorParameterType::Trigger}}};

const RegisterEnum<AnimatorConditionMode> kAnimatorConditionModeType{"AnimatorConditionMode",
                                                                     {{"If", AnimatorConditionMode::If},
                                                                      {"IfNot", AnimatorConditionMode::IfNot},
                                                                      {"Greater", AnimatorConditionMode::Greater},
                                                                      {"Less", AnimatorConditionMode::Less},
                                                                      {"Equals", AnimatorConditionMode::Equals},
                                                                      {"NotEqual", AnimatorConditionMode::NotEqual}}};

const RegisterRecord<AnimatorParameter> kAnimatorParameterType{"AnimatorParameter", [](auto& t) {
  t.Field("name", &AnimatorParameter::name, "Name code sets the parameter by");
  t.Field("type", &AnimatorParameter::type,
      "Float, Int, Bool or Trigger (set until a transition that tests it starts)");
  t.Field("defaultFloat", &AnimatorParameter::defaultFloat, "Starting value of a Float parameter");
  t.Field("defaultInt", &AnimatorParameter::defaultInt, "Starting value of an Int parameter");
  // Counts for a Bool only: AnimatorParameters::Declare starts a trigger unset even when this is
  // true.
  t.Field("defaultBool", &AnimatorParameter::defaultBool, "Starting value of a Bool parameter");
}};

const RegisterRecord<AnimatorCondition> kAnimatorConditionType{"AnimatorCondition", [](auto& t) {
  t.Field("parameter", &AnimatorCondition::parameter, "Name of the parameter tested");
  t.Field("mode", &AnimatorCondition::mode,
      "If / IfNot (trigger set, bool true), Greater / Less, Equals / NotEqual (against threshold)");
  t.Field("threshold", &AnimatorCondition::threshold, "Value a Float or Int parameter is compared with");
}};

const RegisterRecord<AnimatorState> kAnimatorStateType{"AnimatorState", [](auto& t) {
  t.Field("name", &AnimatorState::name, "The state's name, used by transitions and defaultState");
  t.Field("clip", &AnimatorState::clip, "Clip asset the state plays; when empty, inlineClip plays");
  // Its length is checked even when `clip` is set and this one does not play, so a length of -1
  // here refuses the graph regardless.
  t.Field("inlineClip", &AnimatorState::inlineClip, "Clip written in place, played when no clip asset is set");
  t.Field("speed", &AnimatorState::speed, "Playback rate of the state's clip (1: as keyed)");
  // With "runSpeed" here, a condition may test "runSpeed" without an entry in `parameters`,
  // because HasParameter looks through the states as well.
  t.Field("speedParameter", &AnimatorState::speedParameter,
      "Float parameter multiplied into the speed (declared with default 1 when missing)");
  t.Field("loop", &AnimatorState::loop,
      "Replay the clip from its start; a state that does not loop holds its last pose");
}};

const RegisterRecord<AnimatorTransition> kAnimatorTransitionType{"AnimatorTransition", [](auto& t) {
  // Must name a state unless anyState is true; `to` must name one in both cases.
  t.Field("from", &AnimatorTransition::from, "State the transition leaves (ignored with anyState)");
  t.Field("anyState", &AnimatorTransition::anyState,
      "Leave from any state; tried before the others, and also during a blend");
  t.Field("to", &AnimatorTransition::to, "State the transition enters");
  t.Field("conditions", &AnimatorTransition::conditions,
      "All must hold for the transition to start; its triggers are then reset");
  t.Field("hasExitTime", &AnimatorTransition::hasExitTime, "Also wait for the state left to reach exitTime");
  t.Field("exitTime", &AnimatorTransition::exitTime,
      "Normalised time of the state left (1: its end) that hasExitTime waits for");
  t.Field("duration", &AnimatorTransition::duration, "Seconds of blending between the two states; 0 switches at once");
  t.Field("canTransitionToSelf", &AnimatorTransition::canTransitionToSelf,
      "Let an any-state transition restart the state playing now");
}};

const RegisterRecord<AnimatorGraph> kAnimatorGraphType{"AnimatorGraph", [](auto& t) {
  t.Field("parameters", &AnimatorGraph::parameters, "The values code sets to drive the transitions");
  t.Field("states", &AnimatorGraph::states, "What the animator can play, one clip each");
  t.Field("transitions", &AnimatorGraph::transitions, "Ways between states, tried in list order each frame");
  // Matched exactly, case included: "idle" does not find a state named "Idle", and the graph is
  // refused.
  t.Field("defaultState", &AnimatorGraph::defaultState, "State played first (empty: the first state)");
}};

// Inherit puts the graph's fields directly on the asset, so a file holds "states" under "fields"
// with no level between. Constants of one source file are initialised top to bottom, so the
// AnimatorGraph record above is registered before this one.
const RegisterAsset<AnimatorGraphAsset> kAnimatorGraphAssetType{"AnimatorGraphAsset",
                                                                [](auto& t) { t.template Inherit<AnimatorGraph>(); }};

}  // namespace engine
