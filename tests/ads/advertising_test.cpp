// The advertising bridge: each operation logs its line and calls its host method; without a
// host, or with one that fails, the call is a quiet no-op.
#include "ads/advertising_system.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ads/show_ad.h"
#include "platform/core/log.h"
#include "platform/host/host.h"

namespace game {
namespace {

// Flattens each call into one string: a call without arguments is the bare method name, and
// ADShowAward with "100" becomes "ADShowAward(100)".
class RecordingHost : public lg::HostBridge {
 public:
  void Call(std::string_view method, const std::vector<std::string>& args) override {
    std::string call(method);
    for (const auto& a : args) call += "(" + a + ")";
    calls.push_back(call);
    // Thrown only after the call is recorded, so a failing round can still check that the host was
    // reached.
    if (fail) throw std::runtime_error("the host has no such method");
  }
  std::vector<std::string> calls;
  bool fail = false;
};

struct Case {
  const char* name;
  std::function<void()> call;
  const char* log;  // "" when the operation logs nothing
  // The single host call expected, in RecordingHost's form. It can differ from the logged name:
  // the "video" row logs ADShowCpVideoAd but calls ShowCpVideoAd.
  const char* host;
};
const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"table", AdvertisingSystem::ADShowTable, "ADShowTable", "ADShowTable"},
      {"scene native", AdvertisingSystem::ADShowSceneNative, "ADShowSceneNative",
       "ADShowSceneNative"},
      {"native", AdvertisingSystem::ADShowNative, "ADShowNative", "ADShowNative"},
      {"pop", AdvertisingSystem::ADShowPop, "ADShowPop", "ADShowPop"},
      {"video", AdvertisingSystem::ADShowCpVideoAd, "ADShowCpVideoAd", "ShowCpVideoAd"},
      {"quit", AdvertisingSystem::ADShowQuit, "", "ADShowQuit"},
      {"more", AdvertisingSystem::ADShowMoreExciting, "ADShowMoreExciting", "MoreExciting"},
      {"mobile", AdvertisingSystem::ADShowMobileType, "ADShowMobileType", "ADShowMobileType"},
      {"award", [] { AdvertisingSystem::ADShowAward("100"); }, "ADShowAward:100",
       "ADShowAward(100)"},
      {"privacy", AdvertisingSystem::YinSiZhengCe, "YinSiZhengCe", "YinSiZhengCe"},
  };
  return cases;
}

class Advertising : public ::testing::Test {
 protected:
  void SetUp() override {
    lg::Log::SetEcho(false);
    lg::Log::Clear();
  }
  // The bridge points at a host local to the test body, which is gone by now; clearing it keeps
  // later code from calling through a dead pointer.
  void TearDown() override { lg::Host::SetBridge(nullptr); }
};

TEST_F(Advertising, EachOperationLogsItsLineAndCallsItsHostMethod) {
  RecordingHost host;
  // Both rounds share the same expectations: a throwing host changes neither the log line nor the
  // recorded call.
  for (bool failing : {false, true}) {
    host.fail = failing;
    lg::Host::SetBridge(&host);
    for (const Case& c : Cases()) {
      SCOPED_TRACE(std::string(c.name) + (failing ? ", failing host" : ""));
      // Emptied before each case, so the whole-list comparisons below see the output of one
      // operation only.
      lg::Log::Clear();
      host.calls.clear();
      EXPECT_NO_THROW(c.call());
      // An empty expectation means no line at all, not one blank line, so "quit" is compared with
      // an empty list.
      EXPECT_EQ(Log::Lines(), std::string(c.log).empty() ? std::vector<std::string>{}
                                                         : std::vector<std::string>{c.log});
      EXPECT_EQ(host.calls, std::vector<std::string>{c.host});
    }
  }
}

TEST_F(Advertising, WithoutAHostEveryOperationOnlyLogs) {
  lg::Host::SetBridge(nullptr);
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    lg::Log::Clear();
    EXPECT_NO_THROW(c.call());
    // Only the number of lines is checked here: 0 for "quit", 1 for the other rows.
    EXPECT_EQ(Log::Lines().size(), std::string(c.log).empty() ? 0u : 1u);
  }
}

}  // namespace
}  // namespace game
