// --host-sim: a desktop stand-in for the phone's host application. It logs every call
// ("host: ADShowAward 100") and the interstitial SDK's, and answers a rewarded video, after a short
// fake video of unscaled time, with the message "OnVideoCallBack" to the video offer's object.
// As a phone's advertisement does, each call takes the focus from the game for a second of
// unscaled time (OnApplicationFocus false, then true).
#pragma once

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/host/host.h"

namespace app {

class HostSim : public lg::EngineModule, public lg::HostBridge, public lg::InterstitialSdk {
 public:
  static constexpr double kVideoSeconds = 1.0;
  static constexpr double kAdSeconds = 1.0;  // how long an advertisement holds the focus
  static constexpr const char* kOfferObject = "CardInfoCanvas";

  HostSim();
  ~HostSim() override;
  void Call(std::string_view method, const std::vector<std::string>& args) override;
  bool CanShowVideo() const override { return true; }
  void OnPhase(lg::Phase phase) override;
  // The interstitial SDK's calls, logged.
  void SetTestDevices(bool emulator, const std::vector<std::string>& devices) override;
  void Prepare(std::string_view adUnit) override;
  void ShowFirstPrepared() override;

 private:
  std::vector<double> answers_;  // unscaled times at which a watched video is reported
  bool takeFocus_ = false;       // an advertisement is about to take the focus
  double focusBackAt_ = -1;      // unscaled time at which the focus comes back; -1: not away
  std::vector<std::string> prepared_;
};

}  // namespace app
