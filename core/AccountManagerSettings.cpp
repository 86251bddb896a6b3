/*
 * Binds the currency entry and the asset that lists the entries to the text names of their editor
 * fields, and repairs loaded durations. The two registration constants do their work when they are
 * constructed; OnLoaded then goes over the entries of one asset and changes only their durations.
 */
#include "core/AccountManagerSettings.h"

#include "core/CurveFieldCodec.h"
#include "engine/reflect/TypeRegistry.h"

namespace com::orvane::core {
namespace {

using Info = AccountManagerSettings::CurrecnyInfo;

const engine::RegisterRecord<Info> kCurrecnyInfoType{"AccountManagerSettings.CurrecnyInfo", [](auto& t) {
  // Renaming an entry makes its account look under another key, so a balance saved under the
  // former name is no longer found.
  t.Field("enumName", &Info::enumName, "The currency's key: its balance is stored under \"AM_Currency_\" + this name");
  t.Field("currencyName", &Info::currencyName, "Display name of the currency");
  t.Field("currencyIcon", &Info::currencyIcon, "Not read by the account manager");
  t.Field("currencydefaultAmount", &Info::currencydefaultAmount, "Balance written on the first run (when none is stored)");
  t.Field("currencyAnimationDuration", &Info::currencyAnimationDuration,
      "Seconds the balance takes to walk to a new amount (0.1..2, clamped on load)");
  t.Field("animationCurve", &Info::animationCurve,
      "Shapes the balance count-up over its duration (time 0..1 to progress 0..1)");
}};

const engine::RegisterAsset<AccountManagerSettings> kAccountManagerSettingsType{
    "AccountManagerSettings", [](auto& t) {
      t.Field("listOfCurrencyInfos", &AccountManagerSettings::listOfCurrencyInfos,
          "The currencies kept, one entry each");
    }};

}  // namespace

void AccountManagerSettings::OnLoaded() {
  for (CurrecnyInfo& info : listOfCurrencyInfos) {
    // NaN too becomes the shortest animation.
    const float d = info.currencyAnimationDuration;
    // The first comparison is false for NaN, which sends it to the minimum. For example 5 becomes
    // 2, 0.02 becomes 0.1 and 0.5 stays.
    info.currencyAnimationDuration = d >= kMinAnimationDuration ? (d <= kMaxAnimationDuration ? d : kMaxAnimationDuration)
                                                                : kMinAnimationDuration;
  }
}

}  // namespace com::orvane::core
