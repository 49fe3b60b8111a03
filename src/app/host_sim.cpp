/*
 * Takes both host slots for its lifetime and turns the game's calls into log lines and deadlines
 * in unscaled time. Call only notes what is due; OnPhase delivers it in a later input phase, so
 * the game gets no answer while it is still inside its own call.
 */
#include "app/host_sim.h"

#include <algorithm>
#include <utility>

#include "app/runner.h"
#include "platform/core/log.h"

namespace app {

using namespace lg;

HostSim::HostSim() {
  Host::SetBridge(this);
  Host::SetInterstitials(this);
}
HostSim::~HostSim() {
  // A slot is emptied only while it still holds this object, so one installed later stays in
  // place.
  if (Host::bridge() == this) Host::SetBridge(nullptr);
  if (&Host::interstitials() == this) Host::SetInterstitials(nullptr);
}

void HostSim::SetTestDevices(bool emulator, const std::vector<std::string>& devices) {
  std::string line = std::string("interstitial: test devices") + (emulator ? " emulator" : "");
  for (const auto& d : devices) line += " " + d;
  Log::Write(line);
}

void HostSim::Prepare(std::string_view adUnit) {
  prepared_.emplace_back(adUnit);
  Log::Write("interstitial: prepare " + std::string(adUnit));
}

void HostSim::ShowFirstPrepared() {
  if (prepared_.empty()) return;
  Log::Write("interstitial: show " + prepared_.front());
  prepared_.erase(prepared_.begin());
}

void HostSim::Call(std::string_view method, const std::vector<std::string>& args) {
  std::string line = "host: " + std::string(method);
  for (const auto& a : args) line += " " + a;
  Log::Write(line);
  const double now = Engine::Current().time().unscaledTime;
  if (method == "ADShowAward") answers_.push_back(now + kVideoSeconds);
  // The advertisement comes up over the game in the next frame; overlapping ones keep the
  // focus until the last of them ends.
  if (focusBackAt_ < 0) takeFocus_ = true;
  // Calls at 10.0 and 10.4 move the return from 11.0 to 11.4, with one loss and one return.
  focusBackAt_ = std::max(focusBackAt_, now + kAdSeconds);
}

void HostSim::OnPhase(Phase phase) {
  if (phase != Phase::Input) return;
  Engine& engine = Engine::Current();
  const double now = engine.time().unscaledTime;
  if (std::exchange(takeFocus_, false)) {
    Log::Write("host: the advertisement takes the focus");
    SendToAll(engine, "OnApplicationFocus", false);
  } else if (focusBackAt_ >= 0 && now >= focusBackAt_) {
    // Cleared before the message, so a call made by a handler counts as a new loss of focus.
    focusBackAt_ = -1;
    Log::Write("host: the focus is back");
    SendToAll(engine, "OnApplicationFocus", true);
  }
  if (answers_.empty()) return;
  auto due = std::partition(answers_.begin(), answers_.end(), [now](double t) { return t > now; });
  int count = static_cast<int>(answers_.end() - due);
  // Removed before sending: a handler that asks for another video appends to answers_, which must
  // not disturb this round.
  answers_.erase(due, answers_.end());
  for (int i = 0; i < count; ++i) {
    if (GameObject* go = GameObject::Find(kOfferObject)) {
      go->SendMessage("OnVideoCallBack");
    } else {
      Log::Write(std::string("host: no object named ") + kOfferObject + " for the video reward");
    }
  }
}

}  // namespace app
