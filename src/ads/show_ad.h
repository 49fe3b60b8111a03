// Advertising for buttons: ShowAD's handlers are bound to buttons in the scenes, and an
// AdmobInterstitial asks the interstitial SDK for one advertisement when its object starts.
#pragma once

#include "platform/core/engine.h"

namespace game {
using namespace lg;

class ShowAD : public Component {
  LG_COMPONENT(ShowAD)
 public:
  static void Describe(TypeBuilder& t);
  void ShowNav();
  void ShowTab();
  void ShowCp();
  void ShowMore();
  void ShowYinSi();
};

class AdmobInterstitial : public Component {
  LG_COMPONENT(AdmobInterstitial)
 public:
  static void Describe(TypeBuilder& t);
  // The publisher's interstitial placement (the SDK's sample unit until ours is issued) and
  // the one test device; the emulator counts as a test device too.
  static constexpr const char* kAdUnit = "lawnguard-stage-interstitial";
  static constexpr const char* kTestDevice = "33BE2250B43518CCDA7DE426D04EE231";

  void Start() override;
};

}  // namespace game
