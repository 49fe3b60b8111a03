/*
 * Passes each advertising request to the host by method name and remembers when the last one went
 * through. That time and a showing flag live in a module of the current engine, shared by the
 * requests and the focus queries. A request stamps the time, AdTakesFocus turns a recent stamp
 * into the flag, and FocusBack clears both.
 */
#include "ads/advertising_system.h"

#include <exception>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/host/host.h"

namespace game {

namespace {

// The running engine's advertisements (each engine, each test, starts with none).
class AdFocus : public lg::EngineModule {
 public:
  double calledAt = -1;  // unscaled time of the last call a host took; -1: none pending
  bool showing = false;  // an advertisement has the focus
};

const lg::ModuleRegistrar kRegistrar(7, [](lg::Engine&) -> std::unique_ptr<lg::EngineModule> {
  return std::make_unique<AdFocus>();
});

AdFocus* Ads() {
  lg::Engine* e = lg::Engine::CurrentOrNull();
  return e ? e->GetModule<AdFocus>() : nullptr;
}

double Now() { return lg::Engine::Current().time().unscaledTime; }

// Best effort: whatever goes wrong on the host's side stays there.
void CallHost(std::string_view method, const std::vector<std::string>& args = {}) {
  try {
    lg::Host::Call(method, args);
    // Reached only when the call did not throw, so a failed call leaves an earlier stamp as it
    // was.
    if (AdFocus* ads = Ads()) ads->calledAt = Now();
  } catch (const std::exception&) {
  }
}

void LogAndCall(std::string_view line, std::string_view method) {
  lg::Log::Write(line);
  CallHost(method);
}

}  // namespace

void AdvertisingSystem::ADShowTable() { LogAndCall("ADShowTable", "ADShowTable"); }
void AdvertisingSystem::ADShowSceneNative() {
  LogAndCall("ADShowSceneNative", "ADShowSceneNative");
}
void AdvertisingSystem::ADShowNative() { LogAndCall("ADShowNative", "ADShowNative"); }
void AdvertisingSystem::ADShowPop() { LogAndCall("ADShowPop", "ADShowPop"); }
void AdvertisingSystem::ADShowCpVideoAd() { LogAndCall("ADShowCpVideoAd", "ShowCpVideoAd"); }
void AdvertisingSystem::ADShowQuit() { CallHost("ADShowQuit"); }
void AdvertisingSystem::ADShowMoreExciting() { LogAndCall("ADShowMoreExciting", "MoreExciting"); }
void AdvertisingSystem::ADShowMobileType() { LogAndCall("ADShowMobileType", "ADShowMobileType"); }
void AdvertisingSystem::ADShowAward(const std::string& award) {
  lg::Log::Write("ADShowAward:" + award);
  CallHost("ADShowAward", {award});
}
void AdvertisingSystem::YinSiZhengCe() { LogAndCall("YinSiZhengCe", "YinSiZhengCe"); }

// Not a pure query: a yes is latched until FocusBack, so an advertisement may outlast the grace
// time. After a call at 10, asking at 11.5 gives true, and so does asking again at 60; asking
// first at 12.5 gives false.
bool AdvertisingSystem::AdTakesFocus() {
  AdFocus* ads = Ads();
  if (!ads) return false;
  if (!ads->showing && ads->calledAt >= 0) {
    const double since = Now() - ads->calledAt;
    ads->showing = since >= 0 && since <= AD_FOCUS_GRACE;
  }
  return ads->showing;
}

void AdvertisingSystem::FocusBack() {
  if (AdFocus* ads = Ads()) {
    // Without this reset, a second focus loss within the grace time would count as the
    // advertisement's again.
    ads->calledAt = -1;
    ads->showing = false;
  }
}

}  // namespace game
