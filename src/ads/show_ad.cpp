/*
 * Forwards button handlers to AdvertisingSystem, while a separate component goes straight to the
 * interstitial SDK and so leaves no stamp for AdTakesFocus.
 */
#include "ads/show_ad.h"

#include "ads/advertising_system.h"
#include "platform/host/host.h"

namespace game {

LG_REGISTER_COMPONENT(ShowAD);
LG_REGISTER_COMPONENT(AdmobInterstitial);

void ShowAD::Describe(TypeBuilder& t) {
  // Scenes bind to handlers, so a renamed method should keep its registered string.
  t.method("ShowNav", &ShowAD::ShowNav);
  t.method("ShowTab", &ShowAD::ShowTab);
  t.method("ShowCp", &ShowAD::ShowCp);
  t.method("ShowMore", &ShowAD::ShowMore);
  t.method("ShowYinSi", &ShowAD::ShowYinSi);
}

void ShowAD::ShowNav() { AdvertisingSystem::ADShowNative(); }
void ShowAD::ShowTab() { AdvertisingSystem::ADShowTable(); }
void ShowAD::ShowCp() { AdvertisingSystem::ADShowCpVideoAd(); }
void ShowAD::ShowMore() { AdvertisingSystem::ADShowMoreExciting(); }
void ShowAD::ShowYinSi() { AdvertisingSystem::YinSiZhengCe(); }

void AdmobInterstitial::Describe(TypeBuilder&) {}

void AdmobInterstitial::Start() {
  InterstitialSdk& sdk = Host::interstitials();
  // Set before Prepare, so the SDK has the test device by the time the unit is prepared.
  sdk.SetTestDevices(true, {kTestDevice});
  sdk.Prepare(kAdUnit);
  sdk.ShowFirstPrepared();
}

}  // namespace game
