#include "ads/advertising_system.h"

#include <exception>
#include <string_view>
#include <vector>

#include "platform/core/log.h"
#include "platform/host/host.h"

namespace game {

namespace {

// Best effort: whatever goes wrong on the host's side stays there.
void CallHost(std::string_view method, const std::vector<std::string>& args = {}) {
  try {
    lg::Host::Call(method, args);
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

}  // namespace game
