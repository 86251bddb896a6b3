#pragma once
// Numbers read back from saved data must fit the type they become. nlohmann converts a number to
// any arithmetic type with a plain cast, so 2^40 + 5 read as an int gives 5, 2.5 gives 2, and 1e300
// is undefined behaviour; here such a number is refused as a type mismatch instead.
//
// CheckSavedValue<T> walks a decoded value along the shape nlohmann gives T: numbers, enums (by
// their underlying type), sequences, sets, std::array, maps (as an object or as a list of pairs),
// pairs and tuples. A type with its own from_json is not looked into; its from_json reads its
// numbers with GetSavedValue or GetSavedField to get the same check.

#include <cmath>
#include <cstddef>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

namespace com::orvane::core {

class SavedTypeMismatch : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace detail {

template <class T>
struct IsPair : std::false_type {};
template <class A, class B>
struct IsPair<std::pair<A, B>> : std::true_type {};

template <class T>
struct IsTuple : std::false_type {};
template <class... E>
struct IsTuple<std::tuple<E...>> : std::true_type {};

template <class T>
std::string NumberTypeName() {
  if constexpr (std::is_same_v<T, int>) {
    return "an int";
  } else if constexpr (std::is_same_v<T, float>) {
    return "a float";
  } else if constexpr (std::is_floating_point_v<T>) {
    return "a " + std::to_string(sizeof(T) * 8) + "-bit floating-point number";
  } else {
    return std::string(std::is_signed_v<T> ? "a signed " : "an unsigned ") + std::to_string(sizeof(T) * 8) +
           "-bit integer";
  }
}

[[noreturn]] inline void ThrowMismatch(const nlohmann::json& j, const std::string& type, const std::string& path) {
  throw SavedTypeMismatch("type mismatch" + (path.empty() ? std::string() : " at " + path) + ": " + j.dump() +
                          " does not fit " + type);
}

// Whether the number keeps its value as a T. Compared in the stored number's own form, so nothing
// wraps or overflows on the way.
template <class T>
bool IntegerFits(const nlohmann::json& j) {
  using Limits = std::numeric_limits<T>;
  if (j.is_number_unsigned()) {
    return j.get<std::uint64_t>() <= static_cast<std::uint64_t>(Limits::max());
  }
  if (j.is_number_integer()) {
    const std::int64_t n = j.get<std::int64_t>();
    return n >= 0 ? static_cast<std::uint64_t>(n) <= static_cast<std::uint64_t>(Limits::max())
                  : Limits::is_signed && n >= static_cast<std::int64_t>(Limits::min());
  }
  const double d = j.get<double>();
  // max + 1 is a power of two, exact as a double where max itself may round up.
  return std::isfinite(d) && std::floor(d) == d && d >= static_cast<double>(Limits::min()) &&
         d < std::ldexp(1.0, Limits::digits);
}

template <class T>
bool FloatFits(const nlohmann::json& j) {
  if (!j.is_number_float()) return true;  // every 64-bit integer lies within a float's range
  const double d = j.get<double>();
  return !std::isfinite(d) || std::fabs(d) <= static_cast<double>(std::numeric_limits<T>::max());
}

}  // namespace detail

// Throws SavedTypeMismatch naming the place (".level", "[2]") of a number that does not fit.
// Values of another kind (a text for a number) are left to nlohmann's own type errors.
template <class T>
void CheckSavedValue(const nlohmann::json& j, const std::string& path = {}) {
  using U = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<U, bool> || std::is_same_v<U, nlohmann::json> ||
                std::is_constructible_v<std::string_view, const U&>) {
    return;
  } else if constexpr (std::is_enum_v<U>) {
    CheckSavedValue<std::underlying_type_t<U>>(j, path);
  } else if constexpr (std::is_integral_v<U>) {
    if (j.is_number() && !detail::IntegerFits<U>(j)) detail::ThrowMismatch(j, detail::NumberTypeName<U>(), path);
  } else if constexpr (std::is_floating_point_v<U>) {
    if (j.is_number() && !detail::FloatFits<U>(j)) detail::ThrowMismatch(j, detail::NumberTypeName<U>(), path);
  } else if constexpr (detail::IsPair<U>::value) {
    if (j.is_array() && j.size() == 2) {
      CheckSavedValue<typename U::first_type>(j[0], path + "[0]");
      CheckSavedValue<typename U::second_type>(j[1], path + "[1]");
    }
  } else if constexpr (detail::IsTuple<U>::value) {
    if (j.is_array() && j.size() == std::tuple_size_v<U>) {
      [&]<std::size_t... I>(std::index_sequence<I...>) {
        (CheckSavedValue<std::tuple_element_t<I, U>>(j[I], path + "[" + std::to_string(I) + "]"), ...);
      }(std::make_index_sequence<std::tuple_size_v<U>>{});
    }
  } else if constexpr (requires { typename U::key_type; typename U::mapped_type; }) {
    if (j.is_object()) {
      for (auto it = j.begin(); it != j.end(); ++it) {
        CheckSavedValue<typename U::mapped_type>(it.value(), path + "." + it.key());
      }
    } else if (j.is_array()) {
      for (std::size_t i = 0; i < j.size(); ++i) {
        CheckSavedValue<std::pair<typename U::key_type, typename U::mapped_type>>(j[i],
                                                                                  path + "[" + std::to_string(i) + "]");
      }
    }
  } else if constexpr (requires(const U& u) {
                         typename U::value_type;
                         std::begin(u);
                       }) {
    if (j.is_array()) {
      for (std::size_t i = 0; i < j.size(); ++i) {
        CheckSavedValue<typename U::value_type>(j[i], path + "[" + std::to_string(i) + "]");
      }
    }
  } else if constexpr (std::is_array_v<U>) {
    if (j.is_array()) {
      for (std::size_t i = 0; i < j.size(); ++i) {
        CheckSavedValue<std::remove_extent_t<U>>(j[i], path + "[" + std::to_string(i) + "]");
      }
    }
  }
}

// For a from_json of one's own: j.get<T>() with the check above.
template <class T>
T GetSavedValue(const nlohmann::json& j) {
  CheckSavedValue<T>(j);
  return j.get<T>();
}

// The same for one member of an object, named in the message.
template <class T>
T GetSavedField(const nlohmann::json& object, const std::string& key) {
  const nlohmann::json& j = object.at(key);
  CheckSavedValue<T>(j, "." + key);
  return j.get<T>();
}

}  // namespace com::orvane::core
