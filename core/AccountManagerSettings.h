#pragma once
// The currencies of the account manager and how their balances are shown and animated; one entry
// per currency, in the order of AccountManagerCurrencyEnum.

#include <string>
#include <vector>

#include "engine/curve/Curve.h"
#include "engine/reflect/DataAsset.h"

namespace com::orvane::core {

class AccountManagerSettings : public engine::DataAsset {
 public:
  struct CurrecnyInfo {
    // Part of the storage key: "AM_Currency_" + enumName.
    std::string enumName = "DEFAULT";
    std::string currencyName = "Cash";
    // Name of the icon's image asset; the manager only keeps it for its users.
    std::string currencyIcon;
    // The balance of a player who never had this currency.
    double currencydefaultAmount = 0.0;
    // Seconds; kept within 0.1 .. 2 as the editor allows.
    float currencyAnimationDuration = 0.1f;
    // Evaluates as 3p^2 - 2p^3 on 0..1.
    engine::Curve animationCurve = engine::Curve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
  };

  static constexpr float kMinAnimationDuration = 0.1f;
  static constexpr float kMaxAnimationDuration = 2.0f;

  std::vector<CurrecnyInfo> listOfCurrencyInfos;

  int GetNumberOfAvailableCurrency() const { return static_cast<int>(listOfCurrencyInfos.size()); }

  // A file may hold durations the editor would not allow: they are brought into its range.
  void OnLoaded() override;
};

}  // namespace com::orvane::core
