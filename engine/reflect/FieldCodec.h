#pragma once
// The JSON codecs of the leaf value kinds, compiled into their codec tables (ValueCodec.h) by
// FieldCodec.cpp; only the loader's own files include this header. FieldCodec<T> reads and writes
// one value of any registrable field type: the leaf kinds directly, the others (lists, references,
// records, enums, event lists) through their tables.

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/curve/Curve.h"
#include "engine/curve/Gradient.h"
#include "engine/math/Color.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/object/NodeRef.h"
#include "engine/object/ReferenceMap.h"
#include "engine/reflect/LoadContext.h"
#include "engine/reflect/LoadError.h"
#include "engine/reflect/ValueCodec.h"

namespace engine {

template <class T, class Enable = void>
struct FieldCodec {
  static void Read(T& out, const nlohmann::json& v, LoadContext& ctx) { CodecOf<T>::Get().read(&out, v, ctx); }
  static nlohmann::json Write(const T& v) {
    nlohmann::json out;
    CodecOf<T>::Get().write(&v, out);
    return out;
  }
  static void Remap(T& v, const ReferenceMap& map) {
    if (auto remap = CodecOf<T>::Get().remap) remap(&v, map);
  }
};

template <>
struct FieldCodec<bool> {
  static void Read(bool& out, const nlohmann::json& v, LoadContext&) {
    if (!v.is_boolean()) ThrowWrongKind("a bool", v);
    out = v.get<bool>();
  }
  static nlohmann::json Write(bool v) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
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
  static void Read(std::string& out, const nlohmann::json& v, LoadContext&) {
    if (!v.is_string()) ThrowWrongKind("a string", v);
    out = v.get<std::string>();
  }
  static nlohmann::json Write(const std::string& v) { return v; }
};

namespace detail {
// One component of a vector, a rotation or a colour: a number that fits a float, as a float field
// must (no named infinities: a component is never meant to be infinite).
inline float ReadComponent(const nlohmann::json& v) {
  if (!v.is_number()) ThrowWrongKind("a number", v);
  const double d = v.get<double>();
  if (std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
    throw LoadError(v.dump() + " is out of range for a float");
  return static_cast<float>(d);
}

// "expected a 3-vector: 3 numbers, got a list of 2".
[[noreturn]] inline void ThrowCount(const char* what, const std::string& wanted, const nlohmann::json& list) {
  throw LoadError(std::string("expected ") + what + ": " + wanted + ", got a list of " + std::to_string(list.size()));
}

// [x, y, ...] or {"x": ..., "y": ...}.
template <size_t N>
std::array<float, N> ReadFloats(const nlohmann::json& v, const char* const (&names)[N], const char* what) {
  std::array<float, N> out{};
  if (v.is_array()) {
    if (v.size() != N) ThrowCount(what, std::to_string(N) + " numbers", v);
    for (size_t i = 0; i < N; ++i) {
      try {
        out[i] = ReadComponent(v[i]);
      } catch (const LoadError& e) {
        throw e.Within("[" + std::to_string(i) + "]");
      }
    }
    return out;
  }
  if (v.is_object()) {
    for (size_t i = 0; i < N; ++i) {
      auto it = v.find(names[i]);
      if (it == v.end()) throw LoadError(std::string(what) + " needs \"" + names[i] + "\"");
      try {
        out[i] = ReadComponent(*it);
      } catch (const LoadError& e) {
        throw e.Within(std::string(".") + names[i]);
      }
    }
    if (v.size() != N) throw LoadError(std::string("unexpected member in ") + what);
    return out;
  }
  ThrowWrongKind(what, v);
}
}  // namespace detail

template <>
struct FieldCodec<Vec2> {
  static void Read(Vec2& out, const nlohmann::json& v, LoadContext&) {
    static const char* const names[] = {"x", "y"};
    const auto f = detail::ReadFloats(v, names, "a 2-vector");
    out = {f[0], f[1]};
  }
  static nlohmann::json Write(Vec2 v) { return nlohmann::json::array({v.x, v.y}); }
};

template <>
struct FieldCodec<Vec2Int> {
  static void Read(Vec2Int& out, const nlohmann::json& v, LoadContext& ctx) {
    if (!v.is_array()) ThrowWrongKind("an integer pair", v);
    if (v.size() != 2) detail::ThrowCount("an integer pair", "2 integers", v);
    int xy[2] = {0, 0};
    for (size_t i = 0; i < 2; ++i) {
      try {
        FieldCodec<int>::Read(xy[i], v[i], ctx);
      } catch (const LoadError& e) {
        throw e.Within("[" + std::to_string(i) + "]");
      }
    }
    out = {xy[0], xy[1]};
  }
  static nlohmann::json Write(Vec2Int v) { return nlohmann::json::array({v.x, v.y}); }
};

template <>
struct FieldCodec<Vec3> {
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
  static void Read(Color& out, const nlohmann::json& v, LoadContext&);
  static nlohmann::json Write(Color c) { return nlohmann::json::array({c.r, c.g, c.b, c.a}); }
};

template <>
struct FieldCodec<NodeRef> {
  static void Read(NodeRef& out, const nlohmann::json& v, LoadContext& ctx);
  static nlohmann::json Write(const NodeRef&) { return nullptr; }
  static void Remap(NodeRef& r, const ReferenceMap& map) { map.Remap(r.ObjectRef()); }
};

// {"keys": [[time, value, inTangent, outTangent], ...]}; a tangent may be "inf" (a step). A key of
// two numbers has flat tangents. Also read: the list of keys alone, and keys written as
// {"time": t, "value": v, "inTangent": i, "outTangent": o} (tangents optional).
template <>
struct FieldCodec<Curve> {
  static void Read(Curve& out, const nlohmann::json& v, LoadContext& ctx);
  static nlohmann::json Write(const Curve& c);
};

// {"colorKeys": [[time, "#RRGGBB"], ...], "alphaKeys": [[time, alpha], ...]}; either list may be
// left out (no keys).
template <>
struct FieldCodec<Gradient> {
  static void Read(Gradient& out, const nlohmann::json& v, LoadContext& ctx);
  static nlohmann::json Write(const Gradient& g);
};

// The codec table of a leaf kind, from its FieldCodec specialisation.
template <class T>
struct LeafCodec {
  static const ValueCodec& Get() {
    static constexpr ValueCodec kCodec{&Read, &Write, kHasReferences ? &Remap : nullptr};
    return kCodec;
  }

 private:
  static constexpr bool kHasReferences = requires(T& t, const ReferenceMap& m) { FieldCodec<T>::Remap(t, m); };
  static void Read(void* out, const nlohmann::json& v, LoadContext& ctx) {
    FieldCodec<T>::Read(*static_cast<T*>(out), v, ctx);
  }
  static void Write(const void* in, nlohmann::json& out) { out = FieldCodec<T>::Write(*static_cast<const T*>(in)); }
  static void Remap(void* value, const ReferenceMap& map) {
    if constexpr (kHasReferences) FieldCodec<T>::Remap(*static_cast<T*>(value), map);
  }
};

}  // namespace engine
