/*
 * Resolves a stored layer name to its number on demand and registers the asset's name field and
 * setter.
 */
#include "core/LayerVariable.h"

#include "engine/object/LayerTable.h"
#include "engine/reflect/TypeRegistry.h"

namespace com::orvane::core {

int LayerVariable::Value() const { return engine::LayerTable::NameToLayer(layerName_); }

// Being the friend named in the class, this struct can take the address of the private layerName_.
struct LayerVariableFields {
  static void Describe(engine::TypeBuilder<LayerVariable>& t) {
    t.Field("_layerName", &LayerVariable::layerName_,
        "Name of the layer, looked up in the layer table when the value is read");
    t.Method("SetValue", &LayerVariable::SetValue);
  }
};

namespace {

const engine::RegisterAsset<LayerVariable> kLayerVariableType{
    "LayerVariable", [](auto& t) { LayerVariableFields::Describe(t); }};

}  // namespace
}  // namespace com::orvane::core
