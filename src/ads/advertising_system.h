// The game's only way to the host's advertising screens: one static operation per host method.
// Each writes its log line (all but ADShowQuit), calls the host and ignores any failure, so the
// game runs the same without a host. A watched rewarded video comes back as the message
// "OnVideoCallBack" to the video offer's object (CardInfoCanvas).
// On a phone the advertisement a call brings up takes the focus from the game for as long as
// it shows; AdTakesFocus tells such a focus loss from the player's own, so that the game does
// not pause itself again for an advertisement it asked for.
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

  static constexpr double AD_FOCUS_GRACE = 2;  // unscaled seconds in which a call's ad comes up

  // The focus is being lost to our own advertisement: a host took a call in the last
  // AD_FOCUS_GRACE seconds, or the ad it brought up has the focus still.
  static bool AdTakesFocus();
  // The focus is back with the game: whatever advertisement took it is over.
  static void FocusBack();
};

}  // namespace game
