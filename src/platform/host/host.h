// The bridge to the application that hosts the game (the phone's activity): calls into it by
// method name with string arguments, and the interstitial advertising SDK behind it. With no
// host plugged in (desktop, tests) every call fails with HostError, which callers swallow.
// The host's answers come back as messages to a scene object by name, between frames.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lg {

class HostError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class HostBridge {
 public:
  virtual ~HostBridge() = default;
  // Throws HostError when the host has no such method or the call fails.
  virtual void Call(std::string_view method, const std::vector<std::string>& args) = 0;
  // Whether the host can show a rewarded video (the phone's activity, the browser page's
  // bridge, --host-sim); the game offers one only then.
  virtual bool CanShowVideo() const { return false; }
};

// Interstitial advertisements; the default does nothing.
class InterstitialSdk {
 public:
  virtual ~InterstitialSdk() = default;
  virtual void SetTestDevices(bool emulator, const std::vector<std::string>& /*devices*/) {
    (void)emulator;
  }
  virtual void Prepare(std::string_view /*adUnit*/) {}
  virtual void ShowFirstPrepared() {}
};

class Host {
 public:
  // The plugged-in host, or nullptr; the bridge must outlive its use.
  static HostBridge* bridge();
  static void SetBridge(HostBridge* bridge);
  // A host is plugged in and can show a rewarded video.
  static bool CanShowVideo();
  // Calls the host's method; throws HostError when there is no host.
  static void Call(std::string_view method, const std::vector<std::string>& args = {});

  static InterstitialSdk& interstitials();
  static void SetInterstitials(InterstitialSdk* sdk);  // nullptr: the do-nothing default
};

}  // namespace lg
