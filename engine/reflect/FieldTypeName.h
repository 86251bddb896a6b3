#pragma once
// The name of a field's value kind as the type reference prints it ("float", "list of Vec3",
// "reference to Health"). Registered records, enums and referenced types are named at print time,
// once every type has registered.

#include <string>
#include <type_traits>
#include <vector>

#include "engine/reflect/ValueCodec.h"

namespace engine {

template <class T, class Enable = void>
struct FieldTypeName {
  // Registered records and enums.
  static std::string Get() { return TypeLabel<T>(); }
};

template <class T>
struct FieldTypeName<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static std::string Get() { return "int"; }
};
template <class T>
struct FieldTypeName<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static std::string Get() { return "float"; }
};

#define BOXING_FIELD_TYPE_NAME(Type, Text) \
  template <>                              \
  struct FieldTypeName<Type> {             \
    static std::string Get() { return Text; } \
  };
BOXING_FIELD_TYPE_NAME(bool, "bool")
BOXING_FIELD_TYPE_NAME(std::string, "string")
BOXING_FIELD_TYPE_NAME(Vec2, "Vec2")
BOXING_FIELD_TYPE_NAME(Vec2Int, "Vec2Int")
BOXING_FIELD_TYPE_NAME(Vec3, "Vec3")
BOXING_FIELD_TYPE_NAME(Quat, "rotation")
BOXING_FIELD_TYPE_NAME(Color, "Color")
BOXING_FIELD_TYPE_NAME(Curve, "Curve")
BOXING_FIELD_TYPE_NAME(Gradient, "Gradient")
BOXING_FIELD_TYPE_NAME(NodeRef, "node reference")
#undef BOXING_FIELD_TYPE_NAME

template <class T>
struct FieldTypeName<std::vector<T>> {
  static std::string Get() { return "list of " + FieldTypeName<T>::Get(); }
};

template <class T>
struct FieldTypeName<Ref<T>> {
  static std::string Get() {
    if constexpr (std::is_same_v<T, SceneObject>) {
      return "reference to object";
    } else if constexpr (std::is_base_of_v<DataAsset, T>) {
      return "asset " + TypeLabel<T>();
    } else {
      return "reference to " + TypeLabel<T>();
    }
  }
};

template <class... A>
struct FieldTypeName<EventList<A...>> {
  static std::string Get() {
    if constexpr (sizeof...(A) == 0) {
      return "event list";
    } else {
      return "event list (" + ((FieldTypeName<std::decay_t<A>>::Get()) + ...) + ")";
    }
  }
};

}  // namespace engine
