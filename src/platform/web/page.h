// The browser page around the game (emscripten builds only): the host bridge that calls the
// page's JavaScript, the save copied to the page's lasting storage after every write, and a
// failure shown on the page.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/host/host.h"

namespace lg::web {

// The host application is the page: each call becomes `lawnguardHost.METHOD(args…)` on it,
// and the interstitial SDK's calls `lawnguardHost.interstitial(what, args…)`. The page
// answers through Module.lawnguardAnswer(object, message), delivered to the scene object of
// that name at the next frame's input, as a phone's host answers between frames.
class PageHost : public EngineModule, public HostBridge, public InterstitialSdk {
 public:
  PageHost();
  ~PageHost() override;
  void Call(std::string_view method, const std::vector<std::string>& args) override;
  void SetTestDevices(bool emulator, const std::vector<std::string>& devices) override;
  void Prepare(std::string_view adUnit) override;
  void ShowFirstPrepared() override;
  void OnPhase(Phase phase) override;

  // An answer from the page, queued until the next input phase.
  static void Answer(std::string object, std::string message);
};

// Copies the save folder to IndexedDB after each store write (the page mounts it).
void KeepSavesInPage();

// One line over the page saying why the game stopped.
void ShowFailure(const std::string& why);

}  // namespace lg::web
