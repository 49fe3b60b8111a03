/*
 * Forwards calls to whichever bridge and advertising SDK are plugged in, owning neither. A null
 * bridge makes Call throw, while a null SDK falls back to gNoAds, so interstitials() can return a
 * reference.
 */
#include "platform/host/host.h"

namespace lg {

namespace {
HostBridge* gBridge = nullptr;
InterstitialSdk gNoAds;
InterstitialSdk* gAds = &gNoAds;
}  // namespace

HostBridge* Host::bridge() { return gBridge; }
void Host::SetBridge(HostBridge* bridge) { gBridge = bridge; }
bool Host::CanShowVideo() { return gBridge && gBridge->CanShowVideo(); }

void Host::Call(std::string_view method, const std::vector<std::string>& args) {
  if (!gBridge) throw HostError("no host application");
  gBridge->Call(method, args);
}

InterstitialSdk& Host::interstitials() { return *gAds; }
void Host::SetInterstitials(InterstitialSdk* sdk) { gAds = sdk ? sdk : &gNoAds; }

}  // namespace lg
