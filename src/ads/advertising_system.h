// The game's only way to the host's advertising screens: one static operation per host method.
// Each writes its log line (all but ADShowQuit), calls the host and ignores any failure, so the
// game runs the same without a host. A watched rewarded video comes back as the message
// "OnVideoCallBack" to the video offer's object (CardInfoCanvas).
#pragma once

#include <string>

namespace game {

class AdvertisingSystem {
 public:
  static void ADShowTable();
  static void ADShowSceneNative();
  static void ADShowNative();
  static void ADShowPop();
  static void ADShowCpVideoAd();
  static void ADShowQuit();
  static void ADShowMoreExciting();
  static void ADShowMobileType();
  static void ADShowAward(const std::string& award);
  static void YinSiZhengCe();
};

}  // namespace game
