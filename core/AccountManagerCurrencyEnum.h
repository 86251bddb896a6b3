#pragma once
// The currency passed to every account operation: the position of its entry in the settings list.

namespace com::orvane::core {

enum class AccountManagerCurrencyEnum : int { DEFAULT = 0 };

}  // namespace com::orvane::core
