/*
 * Connects the game to the JavaScript of the page around it. Outgoing calls go through CallPage,
 * which hands the arguments over as JSON. Answers come in through lawnguard_answer, wait in one
 * static queue and are sent to scene objects by OnPhase during Input. Saving and failure messages
 * use their own small scripts.
 */
#include "platform/web/page.h"

#include <emscripten.h>

#include <nlohmann/json.hpp>
#include <utility>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/storage/store.h"

namespace lg::web {

namespace {

struct PendingAnswer {
  std::string object, message;
};
std::vector<PendingAnswer>& Answers() {
  static std::vector<PendingAnswer> answers;
  return answers;
}

// Calls lawnguardHost[method](...args) on the page: 1 done, 0 no such function, -1 it threw.
int CallPage(std::string_view method, const std::vector<std::string>& args) {
  // A string_view need not end in a zero, which UTF8ToString relies on, hence the copy. The script
  // runs before EM_ASM_INT returns, so both locals outlive its reads.
  const std::string name(method);
  // One string carries any number of arguments: {"prepare", "x"} becomes ["prepare","x"]. They
  // must be valid UTF-8, or dump() throws.
  const std::string json = nlohmann::json(args).dump();
  // clang-format off
  return EM_ASM_INT({
    var host = window.lawnguardHost;
    var name = UTF8ToString($0);
    if (!host || typeof host[name] !== 'function') return 0;
    try { host[name].apply(host, JSON.parse(UTF8ToString($1))); return 1; }
    catch (e) { console.warn('lawnguardHost.' + name + ': ' + e); return -1; }
  }, name.c_str(), json.c_str());
  // clang-format on
}

}  // namespace

PageHost::PageHost() {
  Host::SetBridge(this);
  Host::SetInterstitials(this);
}

PageHost::~PageHost() {
  // Another host may have registered since, and its registration must stay.
  if (Host::bridge() == this) Host::SetBridge(nullptr);
  if (&Host::interstitials() == this) Host::SetInterstitials(nullptr);
}

void PageHost::Call(std::string_view method, const std::vector<std::string>& args) {
  const int r = CallPage(method, args);
  if (r == 0) throw HostError("the page has no lawnguardHost." + std::string(method));
  if (r < 0) throw HostError("lawnguardHost." + std::string(method) + " failed");
}

void PageHost::SetTestDevices(bool emulator, const std::vector<std::string>& devices) {
  std::vector<std::string> args{"testDevices", emulator ? "emulator" : "device"};
  args.insert(args.end(), devices.begin(), devices.end());
  // Unlike Call, the interstitial calls drop the result, so a page without that function does not
  // stop the game.
  CallPage("interstitial", args);
}

void PageHost::Prepare(std::string_view adUnit) {
  CallPage("interstitial", {"prepare", std::string(adUnit)});
}

void PageHost::ShowFirstPrepared() { CallPage("interstitial", {"show"}); }

void PageHost::OnPhase(Phase phase) {
  if (phase != Phase::Input || Answers().empty()) return;
  // Emptied before delivery, because a message may make the page answer at once. Such an answer
  // joins the new queue and waits for the next Input phase instead of changing the list being
  // walked.
  std::vector<PendingAnswer> due = std::exchange(Answers(), {});
  for (const PendingAnswer& a : due) {
    if (GameObject* go = GameObject::Find(a.object)) {
      go->SendMessage(a.message);
    } else {
      Log::Write("host: no object named " + a.object + " for " + a.message);
    }
  }
}

void PageHost::Answer(std::string object, std::string message) {
  Answers().push_back({std::move(object), std::move(message)});
}

void KeepSavesInPage() {
  KeyValueStore::SetWrittenHook([](const std::filesystem::path&) {
    // clang-format off
    EM_ASM({
      FS.syncfs(false, function(err) {
        if (err) console.warn('save not kept in the page: ' + err);
      });
    });
    // clang-format on
  });
}

void ShowFailure(const std::string& why) {
  Log::Write("stopped: " + why);
  // clang-format off
  EM_ASM({ if (Module.showFailure) Module.showFailure(UTF8ToString($0)); }, why.c_str());
  // clang-format on
}

}  // namespace lg::web

// extern "C" keeps the exported name plain and KEEPALIVE stops the linker dropping it. Both
// pointers must be non-null; their text is copied before this returns.
extern "C" EMSCRIPTEN_KEEPALIVE void lawnguard_answer(const char* object, const char* message) {
  lg::web::PageHost::Answer(object, message);
}
