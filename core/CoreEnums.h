#pragma once
// The core framework's shared enumerations. Values are fixed: some are stored or compared by number.

namespace com::orvane::core {

class CoreEnums {
 public:
  CoreEnums() = delete;

  // The kind of a saved datum's value type.
  enum class DataTypeForSavingData : int {
    DATA_TYPE_BOOL = 0,
    DATA_TYPE_INT = 1,
    DATA_TYPE_FLOAT = 2,
    DATA_TYPE_DOUBLE = 3,
    DATA_TYPE_STRING = 4,
    DATA_TYPE_DATETIME = 5,
    UNDEFINED = 6,
  };

  // How a manager makes itself reachable through its class-wide Instance slot.
  enum class InstanceBehaviour : int { UseAsReference = 0, CashedAsInstance = 1, Singleton = 2 };

  // Direction of the latest balance change; VALUE_UNDEFINED is never produced.
  enum class ValueChangedState : int { VALUE_INCREASED = 0, VALUE_DECREASED = 1, VALUE_UNCHANGED = 2, VALUE_UNDEFINED = 3 };

  // One curve for all three axes, or one curve per axis.
  enum class AxisType : int { OneForAll = 0, Seperate = 1 };

  // From the offset pose to the rest pose (In), or from the rest pose to the offset (Out).
  enum class TransitionType : int { TransitionIn = 0, TransitionOut = 1 };

  // A scale animation starts from the node's present scale, or from an authored one.
  enum class InitialScalePoint : int { Current = 0, New = 1 };
};

}  // namespace com::orvane::core
