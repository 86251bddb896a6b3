#pragma once
// Common base of the saved-data back ends: the kind of the value type and the change event.

#include <sstream>
#include <string>
#include <type_traits>
#include <utility>

#include "core/CoreEnums.h"
#include "core/SavedDataEncoding.h"
#include "engine/callback/Callback.h"
#include "engine/callback/CallbackList.h"
#include "engine/log/Log.h"

namespace com::orvane::core {

// Value types a saved datum may have: the six stored kinds, and numbers and enums, which have no
// stored kind but can be read back from an int (see AssigningDataType). Anything else is refused
// when compiling.
template <class T>
concept SavedDataValue = SavedDataKind<T> || std::is_arithmetic_v<T> || std::is_enum_v<T>;

template <SavedDataValue T>
constexpr CoreEnums::DataTypeForSavingData SavedDataKindOf() {
  using Kind = CoreEnums::DataTypeForSavingData;
  if constexpr (std::is_same_v<T, bool>) return Kind::DATA_TYPE_BOOL;
  else if constexpr (std::is_same_v<T, int>) return Kind::DATA_TYPE_INT;
  else if constexpr (std::is_same_v<T, float>) return Kind::DATA_TYPE_FLOAT;
  else if constexpr (std::is_same_v<T, double>) return Kind::DATA_TYPE_DOUBLE;
  else if constexpr (std::is_same_v<T, std::string>) return Kind::DATA_TYPE_STRING;
  else if constexpr (std::is_same_v<T, DateTime>) return Kind::DATA_TYPE_DATETIME;
  else return Kind::UNDEFINED;
}

template <SavedDataValue T>
class BaseDataClass {
 public:
  using Listener = engine::Callback<T>;

  BaseDataClass(const BaseDataClass&) = delete;
  BaseDataClass& operator=(const BaseDataClass&) = delete;
  virtual ~BaseDataClass() = default;

  // Every change listener in subscription order.
  void InvokeOnValueChangedEvent(T value) { OnValueChangedEvent.Invoke(std::move(value)); }

  CoreEnums::DataTypeForSavingData DataType() const { return _dataType; }
  const std::string& Key() const { return _key; }

 protected:
  BaseDataClass() = default;

  // Classifies T (the declared type, not the value). A type without a stored kind logs
  // "Invalid DataType for Value : " with the value and leaves _dataType UNDEFINED.
  bool AssigningDataType(const T& t_Value) {
    _dataType = SavedDataKindOf<T>();
    if (_dataType != CoreEnums::DataTypeForSavingData::UNDEFINED) return true;
    engine::Log::Error("Invalid DataType for Value : " + ValueText(t_Value));
    return false;
  }

  void SubscribeOnValueChanged(Listener listener) { OnValueChangedEvent.Add(std::move(listener)); }
  void UnsubscribeOnValueChanged(const Listener& listener) { OnValueChangedEvent.Remove(listener); }

  std::string _key;
  CoreEnums::DataTypeForSavingData _dataType = CoreEnums::DataTypeForSavingData::DATA_TYPE_BOOL;

 private:
  static std::string ValueText(const T& value) {
    if constexpr (std::is_enum_v<T>) {
      return std::to_string(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_arithmetic_v<T>) {
      std::ostringstream out;
      out << +value;  // a char type as its number
      return out.str();
    } else {
      return {};
    }
  }

  engine::CallbackList<T> OnValueChangedEvent;
};

}  // namespace com::orvane::core
