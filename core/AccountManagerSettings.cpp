/*
 * Registers the settings asset and its per-currency record under the field names used in data, and
 * brings animation durations into range once an asset has loaded.
 */
#include "core/AccountManagerSettings.h"

#include "core/CurveFieldCodec.h"
#include "engine/reflect/TypeRegistry.h"

namespace com::orvane::core {
namespace {

using Info = AccountManagerSettings::CurrecnyInfo;

// The list field registered below holds elements of this type, so the record needs its own
// description.
const engine::RegisterRecord<Info> kCurrecnyInfoType{"AccountManagerSettings.CurrecnyInfo", [](auto& t) {
  t.Field("enumName", &Info::enumName);
  t.Field("currencyName", &Info::currencyName);
  t.Field("currencyIcon", &Info::currencyIcon);
  t.Field("currencydefaultAmount", &Info::currencydefaultAmount);
  t.Field("currencyAnimationDuration", &Info::currencyAnimationDuration);
  t.Field("animationCurve", &Info::animationCurve);
}};

const engine::RegisterAsset<AccountManagerSettings> kAccountManagerSettingsType{
    "AccountManagerSettings", [](auto& t) { t.Field("listOfCurrencyInfos", &AccountManagerSettings::listOfCurrencyInfos); }};

}  // namespace

void AccountManagerSettings::OnLoaded() {
  for (CurrecnyInfo& info : listOfCurrencyInfos) {
    // NaN too becomes the shortest animation.
    const float d = info.currencyAnimationDuration;
    // 0.05 becomes 0.1, 1.5 is kept and 3 becomes 2. Testing the lower bound first is what sends
    // NaN to the minimum, because its comparison is false.
    info.currencyAnimationDuration = d >= kMinAnimationDuration ? (d <= kMaxAnimationDuration ? d : kMaxAnimationDuration)
                                                                : kMinAnimationDuration;
  }
}

}  // namespace com::orvane::core
