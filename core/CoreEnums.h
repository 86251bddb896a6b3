#pragma once
// The core framework's shared enumerations. Their numbers are part of their meaning: saved data and
// balance listeners store and compare them by number, so every value is pinned.

#include <cstdint>

namespace com::orvane::core {

class CoreEnums {
 public:
  CoreEnums() = delete;

  // The value type of a saved datum.
  enum class DataTypeForSavingData : int32_t {
    DATA_TYPE_BOOL = 0,
    DATA_TYPE_INT = 1,
    DATA_TYPE_FLOAT = 2,
    DATA_TYPE_DOUBLE = 3,
    DATA_TYPE_STRING = 4,
    DATA_TYPE_DATETIME = 5,
    UNDEFINED = 6,
  };

  // How a manager makes itself reachable.
  enum class InstanceBehaviour : int32_t {
    UseAsReference = 0,
    CashedAsInstance = 1,
    Singleton = 2,
  };

  // Direction of the latest balance change; VALUE_UNDEFINED is never produced.
  enum class ValueChangedState : int32_t {
    VALUE_INCREASED = 0,
    VALUE_DECREASED = 1,
    VALUE_UNCHANGED = 2,
    VALUE_UNDEFINED = 3,
  };

  // One curve for all three axes, or one per axis.
  enum class AxisType : int32_t {
    OneForAll = 0,
    Seperate = 1,
  };

  // Animate from the offset to the rest pose (in), or from the rest pose to the offset (out).
  enum class TransitionType : int32_t {
    TransitionIn = 0,
    TransitionOut = 1,
  };

  // Start a scale animation from the present scale, or from an authored one.
  enum class InitialScalePoint : int32_t {
    Current = 0,
    New = 1,
  };
};

}  // namespace com::orvane::core
