#pragma once
// Curves as editor fields of scene and asset files: a list of keys,
//   [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 0}, ...]
// with the tangents optional (0) and "inf"/"-inf" for a step. Include before registering a type
// with a Curve field.

#include <string>
#include <vector>

#include "engine/curve/Curve.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

template <>
struct FieldCodec<Curve> {
  static constexpr bool kHasReferences = false;

  static void Read(Curve& out, const nlohmann::json& v, LoadContext& ctx) {
    if (!v.is_array()) ThrowWrongKind("a list of curve keys", v);
    std::vector<CurveKey> keys;
    keys.reserve(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
      const nlohmann::json& k = v[i];
      const std::string where = "key [" + std::to_string(i) + "]";
      if (!k.is_object()) throw LoadError(where + ": expected a key {\"time\", \"value\", ...}, found " + JsonKindName(k));
      CurveKey key;
      bool hasTime = false;
      bool hasValue = false;
      for (auto it = k.begin(); it != k.end(); ++it) {
        float* slot = it.key() == "time"         ? (hasTime = true, &key.time)
                      : it.key() == "value"      ? (hasValue = true, &key.value)
                      : it.key() == "inTangent"  ? &key.inTangent
                      : it.key() == "outTangent" ? &key.outTangent
                                                 : nullptr;
        if (!slot) throw LoadError(where + ": unknown member '" + it.key() + "'");
        try {
          FieldCodec<float>::Read(*slot, it.value(), ctx);
        } catch (const LoadError& e) {
          throw LoadError(where + "." + it.key() + ": " + e.what());
        }
      }
      if (!hasTime || !hasValue) throw LoadError(where + ": needs \"time\" and \"value\"");
      keys.push_back(key);
    }
    out.SetKeys(std::move(keys));
  }

  static nlohmann::json Write(const Curve& c) {
    nlohmann::json a = nlohmann::json::array();
    for (const CurveKey& k : c.Keys()) {
      a.push_back({{"time", FieldCodec<float>::Write(k.time)},
                   {"value", FieldCodec<float>::Write(k.value)},
                   {"inTangent", FieldCodec<float>::Write(k.inTangent)},
                   {"outTangent", FieldCodec<float>::Write(k.outTangent)}});
    }
    return a;
  }
};

}  // namespace engine
