#pragma once
// Included through TypeRegistry.h.
// How one kind of field value is read from and written to a scene or asset file. Specialise
// FieldCodec<T> for a new value kind; a registered record or enum needs no codec of its own.

#include <any>
#include <array>
#include <functional>
#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/callback/EventList.h"
#include "engine/curve/Curve.h"
#include "engine/curve/Gradient.h"
#include "engine/math/Color.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/object/Handle.h"
#include "engine/object/NodeRef.h"
#include "engine/object/ReferenceMap.h"
#include "engine/reflect/DataAsset.h"
#include "engine/reflect/LoadContext.h"
#include "engine/reflect/LoadError.h"

namespace engine {

struct TypeInfo;
const TypeInfo* FindRegisteredType(std::type_index type);
void ReadRecordFields(const TypeInfo& info, void* instance, const nlohmann::json& value, LoadContext& ctx);
nlohmann::json WriteRecordFields(const TypeInfo& info, const void* instance);
void RemapRecordFields(const TypeInfo& info, void* instance, const ReferenceMap& map);
int ReadEnumValue(const TypeInfo& info, const nlohmann::json& value);
nlohmann::json WriteEnumValue(const TypeInfo& info, int value);
std::string JsonKindName(const nlohmann::json& value);

// A readable label of a type for messages: its registered name, else the compiler's.
std::string TypeLabel(std::type_index type);
template <class T>
std::string TypeLabel() {
  return TypeLabel(typeid(T));
}

[[noreturn]] inline void ThrowWrongKind(const char* expected, const nlohmann::json& value) {
  throw LoadError(std::string("expected ") + expected + ", found " + JsonKindName(value));
}

template <class T, class Enable = void>
struct FieldCodec {
  // Registered records and enums.
  static constexpr bool kHasReferences = !std::is_enum_v<T>;
  static const TypeInfo& Info() {
    const TypeInfo* info = FindRegisteredType(typeid(T));
    if (!info) throw LoadError("field type is not registered: " + TypeLabel<T>());
    return *info;
  }
  static void Read(T& out, const nlohmann::json& v, LoadContext& ctx) {
    if constexpr (std::is_enum_v<T>) {
      (void)ctx;
      out = static_cast<T>(ReadEnumValue(Info(), v));
    } else {
      ReadRecordFields(Info(), &out, v, ctx);
    }
  }
  static nlohmann::json Write(const T& v) {
    if constexpr (std::is_enum_v<T>) {
      return WriteEnumValue(Info(), static_cast<int>(v));
    } else {
      return WriteRecordFields(Info(), &v);
    }
  }
  static void Remap(T& v, const ReferenceMap& map) {
    if constexpr (!std::is_enum_v<T>) RemapRecordFields(Info(), &v, map);
  }
};

template <>
struct FieldCodec<bool> {
  static constexpr bool kHasReferences = false;
  static void Read(bool& out, const nlohmann::json& v, LoadContext&) {
    if (!v.is_boolean()) ThrowWrongKind("a bool", v);
    out = v.get<bool>();
  }
  static nlohmann::json Write(bool v) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static constexpr bool kHasReferences = false;
  static void Read(T& out, const nlohmann::json& v, LoadContext&) {
    using Limits = std::numeric_limits<T>;
    if (v.is_number_integer()) {
      // Compared in the file value's own signedness, so nothing wraps on the way.
      bool fits = false;
      if (v.is_number_unsigned()) {
        fits = v.get<unsigned long long>() <= static_cast<unsigned long long>(Limits::max());
      } else {
        const long long n = v.get<long long>();
        fits = n >= 0 ? static_cast<unsigned long long>(n) <= static_cast<unsigned long long>(Limits::max())
                      : Limits::is_signed && n >= static_cast<long long>(Limits::min());
      }
      if (!fits) ThrowOutOfRange(v);
      out = v.get<T>();
      return;
    }
    if (v.is_number_float()) {
      const double d = v.get<double>();
      if (std::floor(d) == d) {
        // max + 1 is a power of two, exact as a double where max itself may round up.
        if (!(d >= static_cast<double>(Limits::min()) && d < std::ldexp(1.0, Limits::digits))) ThrowOutOfRange(v);
        out = static_cast<T>(d);
        return;
      }
    }
    ThrowWrongKind("an integer", v);
  }
  static nlohmann::json Write(T v) { return v; }

 private:
  [[noreturn]] static void ThrowOutOfRange(const nlohmann::json& v) {
    throw LoadError(v.dump() + " is out of range (" + std::to_string(std::numeric_limits<T>::min()) + " to " +
                    std::to_string(std::numeric_limits<T>::max()) + ")");
  }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static constexpr bool kHasReferences = false;
  static void Read(T& out, const nlohmann::json& v, LoadContext&) {
    if (v.is_number()) {
      const double d = v.get<double>();
      if (std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max()))
        throw LoadError(v.dump() + " is out of range for a " + (sizeof(T) == sizeof(float) ? "float" : "double"));
      out = static_cast<T>(d);
      return;
    }
    // JSON has no infinity: curves and limits name it.
    if (v.is_string()) {
      const std::string s = v.get<std::string>();
      if (s == "inf" || s == "Infinity") {
        out = std::numeric_limits<T>::infinity();
        return;
      }
      if (s == "-inf" || s == "-Infinity") {
        out = -std::numeric_limits<T>::infinity();
        return;
      }
    }
    ThrowWrongKind("a number", v);
  }
  static nlohmann::json Write(T v) {
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    return v;
  }
};

template <>
struct FieldCodec<std::string> {
  static constexpr bool kHasReferences = false;
  static void Read(std::string& out, const nlohmann::json& v, LoadContext&) {
    if (!v.is_string()) ThrowWrongKind("a string", v);
    out = v.get<std::string>();
  }
  static nlohmann::json Write(const std::string& v) { return v; }
};

namespace detail {
// [x, y, ...] or {"x": ..., "y": ...}.
template <size_t N>
std::array<float, N> ReadFloats(const nlohmann::json& v, const char* const (&names)[N], const char* what) {
  std::array<float, N> out{};
  if (v.is_array()) {
    if (v.size() != N) ThrowWrongKind(what, v);
    for (size_t i = 0; i < N; ++i) {
      if (!v[i].is_number()) ThrowWrongKind(what, v);
      out[i] = v[i].get<float>();
    }
    return out;
  }
  if (v.is_object()) {
    for (size_t i = 0; i < N; ++i) {
      auto it = v.find(names[i]);
      if (it == v.end() || !it->is_number()) ThrowWrongKind(what, v);
      out[i] = it->template get<float>();
    }
    if (v.size() != N) throw LoadError(std::string("unexpected member in ") + what);
    return out;
  }
  ThrowWrongKind(what, v);
}
}  // namespace detail

template <>
struct FieldCodec<Vec2> {
  static constexpr bool kHasReferences = false;
  static void Read(Vec2& out, const nlohmann::json& v, LoadContext&) {
    static const char* const names[] = {"x", "y"};
    const auto f = detail::ReadFloats(v, names, "a 2-vector");
    out = {f[0], f[1]};
  }
  static nlohmann::json Write(Vec2 v) { return nlohmann::json::array({v.x, v.y}); }
};

template <>
struct FieldCodec<Vec2Int> {
  static constexpr bool kHasReferences = false;
  static void Read(Vec2Int& out, const nlohmann::json& v, LoadContext&) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number_integer() || !v[1].is_number_integer())
      ThrowWrongKind("an integer pair", v);
    out = {v[0].get<int>(), v[1].get<int>()};
  }
  static nlohmann::json Write(Vec2Int v) { return nlohmann::json::array({v.x, v.y}); }
};

template <>
struct FieldCodec<Vec3> {
  static constexpr bool kHasReferences = false;
  static void Read(Vec3& out, const nlohmann::json& v, LoadContext&) {
    static const char* const names[] = {"x", "y", "z"};
    const auto f = detail::ReadFloats(v, names, "a 3-vector");
    out = {f[0], f[1], f[2]};
  }
  static nlohmann::json Write(Vec3 v) { return nlohmann::json::array({v.x, v.y, v.z}); }
};

// Rotations are written as Euler angles in degrees, [x, y, z].
template <>
struct FieldCodec<Quat> {
  static constexpr bool kHasReferences = false;
  static void Read(Quat& out, const nlohmann::json& v, LoadContext&) {
    static const char* const names[] = {"x", "y", "z"};
    const auto f = detail::ReadFloats(v, names, "Euler angles [x, y, z]");
    out = Quat::Euler(f[0], f[1], f[2]);
  }
  static nlohmann::json Write(Quat q) {
    const Vec3 e = q.EulerAngles();
    return nlohmann::json::array({e.x, e.y, e.z});
  }
};

// [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldCodec<Color> {
  static constexpr bool kHasReferences = false;
  static void Read(Color& out, const nlohmann::json& v, LoadContext&);
  static nlohmann::json Write(Color c) { return nlohmann::json::array({c.r, c.g, c.b, c.a}); }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static constexpr bool kHasReferences = FieldCodec<T>::kHasReferences;
  static void Read(std::vector<T>& out, const nlohmann::json& v, LoadContext& ctx) {
    if (!v.is_array()) ThrowWrongKind("a list", v);
    out.clear();
    out.resize(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
      try {
        FieldCodec<T>::Read(out[i], v[i], ctx);
      } catch (const LoadError& e) {
        throw e.Within("[" + std::to_string(i) + "]");
      }
    }
  }
  static nlohmann::json Write(const std::vector<T>& v) {
    nlohmann::json a = nlohmann::json::array();
    for (const T& e : v) a.push_back(FieldCodec<T>::Write(e));
    return a;
  }
  static void Remap(std::vector<T>& v, const ReferenceMap& map) {
    if constexpr (kHasReferences) {
      for (T& e : v) FieldCodec<T>::Remap(e, map);
    }
  }
};

// References to objects, components of a type, and data assets. null is an empty reference.
template <class T>
struct FieldCodec<Ref<T>> {
  static constexpr bool kHasReferences = !std::is_base_of_v<DataAsset, T>;
  static void Read(Ref<T>& out, const nlohmann::json& v, LoadContext& ctx) {
    out.Reset();
    if (v.is_null()) return;
    if constexpr (std::is_base_of_v<DataAsset, T>) {
      DataAsset* asset = ctx.ResolveAsset(v, typeid(T));
      T* typed = dynamic_cast<T*>(asset);
      if (asset && !typed)
        throw LoadError("asset \"" + asset->AssetName() + "\" is a " + TypeLabel(typeid(*asset)) + ", not a " +
                        TypeLabel<T>());
      out = typed;
    } else {
      Ref<T>* field = &out;
      ReferenceWanted wanted;
      if constexpr (std::is_same_v<T, SceneObject>) {
        wanted.what = "object";
      } else {
        // Types register before main, so the label never changes once asked for.
        static const std::string label = TypeLabel<T>();
        wanted.what = label;
        wanted.fromComponent = [](Component& c) -> HandleTarget* { return dynamic_cast<T*>(&c); };
      }
      ctx.ResolveReference(v, wanted, [field](HandleTarget* t) { *field = static_cast<T*>(t); });
    }
  }
  static nlohmann::json Write(const Ref<T>& r) {
    if constexpr (std::is_base_of_v<DataAsset, T>) {
      if (const T* t = r.Get()) return t->AssetName();
    }
    return nullptr;
  }
  static void Remap(Ref<T>& r, const ReferenceMap& map) {
    if constexpr (kHasReferences) map.Remap(r);
  }
};

template <>
struct FieldCodec<NodeRef> {
  static constexpr bool kHasReferences = true;
  static void Read(NodeRef& out, const nlohmann::json& v, LoadContext& ctx);
  static nlohmann::json Write(const NodeRef&) { return nullptr; }
  static void Remap(NodeRef& r, const ReferenceMap& map) { map.Remap(r.ObjectRef()); }
};

// {"keys": [[time, value, inTangent, outTangent], ...]}; a tangent may be "inf" (a step). A key of
// two numbers has flat tangents. Also read: the list of keys alone, and keys written as
// {"time": t, "value": v, "inTangent": i, "outTangent": o} (tangents optional).
template <>
struct FieldCodec<Curve> {
  static constexpr bool kHasReferences = false;
  static void Read(Curve& out, const nlohmann::json& v, LoadContext& ctx);
  static nlohmann::json Write(const Curve& c);
};

// {"colorKeys": [[time, "#RRGGBB"], ...], "alphaKeys": [[time, alpha], ...]}; either list may be
// left out (no keys).
template <>
struct FieldCodec<Gradient> {
  static constexpr bool kHasReferences = false;
  static void Read(Gradient& out, const nlohmann::json& v, LoadContext& ctx);
  static nlohmann::json Write(const Gradient& g);
};

// An event list: [{"target": <reference>, "component": "Type", "method": "Name", "arg": <value>}].
// `check` runs as each entry is read (a method that does not fit the list); `bind` once its target
// is known.
void ReadEventBindings(const nlohmann::json& v, LoadContext& ctx,
                       const std::function<void(const struct MethodDesc& method, const nlohmann::json* arg)>& check,
                       std::function<void(HandleTarget* target, const struct MethodDesc& method,
                                          const nlohmann::json* arg)> bind);
// Throws when a method cannot be bound to a list whose event carries `eventArg` (void: nothing):
// a method with a parameter takes the fixed argument, else the event's own of the same type.
void CheckEventMethod(const struct MethodDesc& method, const nlohmann::json* arg, std::type_index eventArg);
// Whether a method with one parameter takes an argument of this type (MethodDesc is declared with
// the registry).
bool MethodTakes(const struct MethodDesc& method, std::type_index type);
Callback<> BindPlainMethod(const struct MethodDesc& method, HandleTarget* target, const nlohmann::json* arg,
                           LoadContext& ctx);
std::any BindEventArgMethod(const struct MethodDesc& method, HandleTarget* target);

template <class... A>
struct FieldCodec<EventList<A...>> {
  static constexpr bool kHasReferences = false;
  static void Read(EventList<A...>& out, const nlohmann::json& v, LoadContext& ctx) {
    EventList<A...>* list = &out;
    ReadEventBindings(
        v, ctx,
        [](const MethodDesc& m, const nlohmann::json* arg) {
          if constexpr (sizeof...(A) == 0) {
            CheckEventMethod(m, arg, typeid(void));
          } else {
            CheckEventMethod(m, arg, typeid(std::decay_t<std::tuple_element_t<0, std::tuple<A...>>>));
          }
        },
        [list, &ctx](HandleTarget* target, const MethodDesc& m, const nlohmann::json* arg) {
          if constexpr (sizeof...(A) == 0) {
            list->AddListener(BindPlainMethod(m, target, arg, ctx));
          } else {
            using E = std::decay_t<std::tuple_element_t<0, std::tuple<A...>>>;
            if (!arg && MethodTakes(m, typeid(E))) {
              Callback<E> pass = std::any_cast<Callback<E>>(BindEventArgMethod(m, target));
              list->AddListener(Callback<A...>::FromCallable([pass](A... a) { pass(a...); }, target));
            } else {
              Callback<> plain = BindPlainMethod(m, target, arg, ctx);
              list->AddListener(Callback<A...>::FromCallable([plain](A...) { plain(); }, target));
            }
          }
        });
  }
  static nlohmann::json Write(const EventList<A...>&) { return nlohmann::json::array(); }
};

}  // namespace engine
