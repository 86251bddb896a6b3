#include "engine/animation/AnimatorGraph.h"

#include <nlohmann/json.hpp>

#include "engine/animation/AnimatorGraphCheck.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

void AnimatorGraphAsset::OnLoaded() { CheckAnimatorGraph(*this); }

const ValueCodec& CodecOf<AnimatorGraph>::Get() {
  static constexpr ValueCodec kCodec{
      [](void* out, const nlohmann::json& v, LoadContext& ctx) {
        codec::ReadRecord(typeid(AnimatorGraph), out, v, ctx);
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
  t.Field("name", &AnimatorParameter::name);
  t.Field("type", &AnimatorParameter::type);
  t.Field("defaultFloat", &AnimatorParameter::defaultFloat);
  t.Field("defaultInt", &AnimatorParameter::defaultInt);
  t.Field("defaultBool", &AnimatorParameter::defaultBool);
}};

const RegisterRecord<AnimatorCondition> kAnimatorConditionType{"AnimatorCondition", [](auto& t) {
  t.Field("parameter", &AnimatorCondition::parameter);
  t.Field("mode", &AnimatorCondition::mode);
  t.Field("threshold", &AnimatorCondition::threshold);
}};

const RegisterRecord<AnimatorState> kAnimatorStateType{"AnimatorState", [](auto& t) {
  t.Field("name", &AnimatorState::name);
  t.Field("clip", &AnimatorState::clip);
  t.Field("inlineClip", &AnimatorState::inlineClip);
  t.Field("speed", &AnimatorState::speed);
  t.Field("speedParameter", &AnimatorState::speedParameter);
  t.Field("loop", &AnimatorState::loop);
}};

const RegisterRecord<AnimatorTransition> kAnimatorTransitionType{"AnimatorTransition", [](auto& t) {
  t.Field("from", &AnimatorTransition::from);
  t.Field("anyState", &AnimatorTransition::anyState);
  t.Field("to", &AnimatorTransition::to);
  t.Field("conditions", &AnimatorTransition::conditions);
  t.Field("hasExitTime", &AnimatorTransition::hasExitTime);
  t.Field("exitTime", &AnimatorTransition::exitTime);
  t.Field("duration", &AnimatorTransition::duration);
  t.Field("canTransitionToSelf", &AnimatorTransition::canTransitionToSelf);
}};

const RegisterRecord<AnimatorGraph> kAnimatorGraphType{"AnimatorGraph", [](auto& t) {
  t.Field("parameters", &AnimatorGraph::parameters);
  t.Field("states", &AnimatorGraph::states);
  t.Field("transitions", &AnimatorGraph::transitions);
  t.Field("defaultState", &AnimatorGraph::defaultState);
}};

const RegisterAsset<AnimatorGraphAsset> kAnimatorGraphAssetType{"AnimatorGraphAsset",
                                                                [](auto& t) { t.template Inherit<AnimatorGraph>(); }};

}  // namespace engine
