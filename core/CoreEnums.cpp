/*
 * Hands the type registry a table of names and values for each of the six enums nested in
 * CoreEnums, through namespace-scope constants. The values come from the enumerators themselves,
 * but the strings are written by hand, so an enumerator added or renamed in the header needs the
 * same edit here.
 */
#include "core/CoreEnums.h"

#include "engine/reflect/TypeRegistry.h"

namespace com::orvane::core {
namespace {

using E = CoreEnums;

// UNDEFINED is the last value, 6, so a zero-initialised field reads as DATA_TYPE_BOOL and not as
// undefined.
const engine::RegisterEnum<E::DataTypeForSavingData> kDataTypeForSavingData{
    "DataTypeForSavingData",
    {{"DATA_TYPE_BOOL", E::DataTypeForSavingData::DATA_TYPE_BOOL},
     {"DATA_TYPE_INT", E::DataTypeForSavingData::DATA_TYPE_INT},
     {"DATA_TYPE_FLOAT", E::DataTypeForSavingData::DATA_TYPE_FLOAT},
     {"DATA_TYPE_DOUBLE", E::DataTypeForSavingData::DATA_TYPE_DOUBLE},
     {"DATA_TYPE_STRING", E::DataTypeForSavingData::DATA_TYPE_STRING},
     {"DATA_TYPE_DATETIME", E::DataTypeForSavingData::DATA_TYPE_DATETIME},
     {"UNDEFINED", E::DataTypeForSavingData::UNDEFINED}}};

const engine::RegisterEnum<E::InstanceBehaviour> kInstanceBehaviour{
    "InstanceBehaviour",
    {{"UseAsReference", E::InstanceBehaviour::UseAsReference},
     {"CashedAsInstance", E::InstanceBehaviour::CashedAsInstance},
     {"Singleton", E::InstanceBehaviour::Singleton}}};

// Zero is VALUE_INCREASED here, which is why CurrencyType starts its state explicitly at
// VALUE_UNCHANGED.
const engine::RegisterEnum<E::ValueChangedState> kValueChangedState{
    "ValueChangedState",
    {{"VALUE_INCREASED", E::ValueChangedState::VALUE_INCREASED},
     {"VALUE_DECREASED", E::ValueChangedState::VALUE_DECREASED},
     {"VALUE_UNCHANGED", E::ValueChangedState::VALUE_UNCHANGED},
     {"VALUE_UNDEFINED", E::ValueChangedState::VALUE_UNDEFINED}}};

// The string repeats the enumerator's spelling letter for letter.
const engine::RegisterEnum<E::AxisType> kAxisType{
    "AxisType", {{"OneForAll", E::AxisType::OneForAll}, {"Seperate", E::AxisType::Seperate}}};

const engine::RegisterEnum<E::TransitionType> kTransitionType{
    "TransitionType",
    {{"TransitionIn", E::TransitionType::TransitionIn}, {"TransitionOut", E::TransitionType::TransitionOut}}};

const engine::RegisterEnum<E::InitialScalePoint> kInitialScalePoint{
    "InitialScalePoint", {{"Current", E::InitialScalePoint::Current}, {"New", E::InitialScalePoint::New}}};

}  // namespace
}  // namespace com::orvane::core
