#include "app/headless_runner.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <string>

#include "app/auto_campaign.h"
#include "app/dump.h"
#include "app/host_sim.h"
#include "app/input_script.h"
#include "app/trace.h"
#include "core/endless_waves.h"
#include "platform/core/log.h"
#include "platform/drawing/screen.h"
#include "platform/storage/file_write.h"

namespace app {

using namespace lg;

namespace {

constexpr double kTimeSlack = 1e-5;
// With --autoplay and no end given: the run goes on this long after the stage ends (the win
// stores "Level" and moves on 2 s after its music), and never past the player's cap.
constexpr double kAfterEnd = 3;
// The endless stage ends only when it is lost: far past the wave 40 it should end by.
constexpr double kEndlessCap = 7200;

struct Run {
  const Options& o;
  Engine& engine;
  ScriptPlayer& player;
  CampaignPlayer* autoplay = nullptr;
  Trace* trace = nullptr;
  Json dumps = Json::array();
  size_t nextDump = 0;
  bool shotTaken = false;
  bool dumpsWritten = false;
  std::string failure{};  // the first write that failed, as the run's one-line reason
  double end = 0;         // --until or the script's end, in seconds
  int64_t steps = 0;      // fixed steps taken

  // Dumps and screenshots whose time has come.
  void Record() {
    double now = engine.time().unscaledTime;
    bool wrote = false;
    while (nextDump < o.dumpAt.size() && o.dumpAt[nextDump] <= now + kTimeSlack) {
      dumps.push_back(Snapshot(engine));
      ++nextDump;
      wrote = true;
    }
    // Written once, when the last time is reached: rewriting at every time grows with their
    // square. A run that ends earlier writes what it has (WriteDumps).
    if (wrote && nextDump == o.dumpAt.size()) WriteDumps();
    if (o.screenshotAt && !shotTaken && *o.screenshotAt <= now + kTimeSlack) Shoot();
  }

  void WriteDumps() {
    if (dumpsWritten || o.dump.empty()) return;
    dumpsWritten = true;
    Check(WriteJsonFile(o.dump, Json{{"dumps", dumps}}));
  }

  void Shoot() {
    shotTaken = true;
    if (std::string why = CaptureScreenshot(o.screenshot); !why.empty()) {
      Check("screenshot " + o.screenshot + ": " + why + "; not written");
    }
  }

  void Check(const std::string& why) {
    if (failure.empty()) failure = why;
  }

  // One displayed frame: as many fixed steps as the game's speed asks for, each with its
  // input, dumps and screenshot, so a faster game is the same game at the same time.
  void Step() {
    for (int i = 0, n = engine.stepsPerFrame(); i < n && !Done(); ++i) {
      const double next = engine.time().unscaledTime + engine.fixedDeltaTime();
      if (autoplay) autoplay->BeforeStep(next);
      player.BeforeStep(next);
      engine.Step();
      ++steps;
      if (trace) trace->AfterStep(engine.time().unscaledTime);
      Record();
    }
  }
  bool Done() const {
    if (engine.quitRequested()) return true;
    if (o.frames) return steps >= *o.frames;
    if (autoplay && !o.until) {
      const double now = engine.time().unscaledTime;
      return (autoplay->finished() && now >= autoplay->endTime() + kAfterEnd) ||
             now >= (game::EndlessWaves::Current() ? kEndlessCap : autoplay->cap());
    }
    return steps > 0 && engine.time().unscaledTime + kTimeSlack >= end;
  }
};

double DefaultEnd(const Options& o, const std::vector<ScriptAction>& script) {
  double end = 0;
  if (!o.dumpAt.empty()) end = std::max(end, o.dumpAt.back());
  if (o.screenshotAt) end = std::max(end, *o.screenshotAt);
  if (!script.empty()) end = std::max(end, script.back().time);
  return end;
}

int Fail(const std::string& why, int status) {
  std::fprintf(stderr, "lawnguard: %s\n", why.c_str());
  return status;
}

}  // namespace

int RunHeadless(const Options& o) {
  std::unique_ptr<KeyValueStore> store;
  struct ResetStore {
    ~ResetStore() { PlayerPrefs::SetCurrent(nullptr); }
  } resetStore;
  try {
    if (o.width > 0) Screen::SetSize(o.width, o.height);
    ConfigureAssets(o);
    std::vector<ScriptAction> script;
    if (!o.input.empty()) script = LoadInputScript(o.input);
    // What the run writes goes only where a file belongs; checked before the run, not after.
    for (const auto& [option, file] :
         {std::pair{"--dump", &o.dump}, {"--screenshot", &o.screenshot}, {"--trace", &o.trace}}) {
      if (file->empty()) continue;
      if (std::string why = WhyNotAFile(*file); !why.empty()) {
        throw StartupError(std::string(option) + " " + *file + ": " + why + "; left alone", 2);
      }
    }
    // Headless runs never touch the user's save unless --store names a file.
    store = OpenStore(o, std::nullopt);

    const auto textMetrics = InstallTextMetrics();
    Engine engine(MakeEngineConfig(o));
    auto owned = std::make_unique<ScriptPlayer>(script);
    ScriptPlayer& player = *owned;
    engine.AddModule(std::move(owned));
    if (o.hostSim) engine.AddModule(std::make_unique<HostSim>());
    SceneLoader loader;
    LoadFirstScene(engine, loader, o);

    Run run{o, engine, player};
    std::unique_ptr<CampaignPlayer> autoplay;
    if (o.autoplay) {
      autoplay = std::make_unique<CampaignPlayer>(player);
      run.autoplay = autoplay.get();
    }
    Trace trace;
    if (!o.trace.empty()) run.trace = &trace;
    run.Record();  // --dump-at 0: the scene as loaded, before its first frame
    if (!o.frames) run.end = o.until ? *o.until : DefaultEnd(o, script);
    if (!o.frames || *o.frames > 0) run.Step();  // at least one frame
    while (!run.Done()) run.Step();
    if (autoplay) {
      // The designer's lines: how each stage went, and how the run ended.
      for (const std::string& line : autoplay->stages())
        std::printf("autoplay: %s\n", line.c_str());
      std::string reached;
      if (const game::EndlessWaves* endless = game::EndlessWaves::Current()) {
        reached = " (wave " + std::to_string(endless->wave()) + ")";
      }
      if (autoplay->finished()) {
        std::printf("autoplay: %s %s at %.1f s%s\n", autoplay->stage().c_str(),
                    autoplay->outcome().c_str(), autoplay->endTime(), reached.c_str());
      } else {
        std::printf("autoplay: %s not over at %.1f s%s\n", autoplay->stage().c_str(),
                    engine.time().unscaledTime, reached.c_str());
      }
    }
    if (!o.trace.empty()) {
      if (std::string why = WriteFileAtomically(o.trace, trace.Finish(engine.time().unscaledTime));
          !why.empty()) {
        run.Check("trace " + o.trace + ": " + why + "; not written");
      }
    }
    if (!o.screenshot.empty() && !o.screenshotAt) run.Shoot();
    if (!o.dump.empty() && o.dumpAt.empty()) run.Check(WriteJsonFile(o.dump, Snapshot(engine)));
    if (!o.dumpAt.empty() && !run.dumps.empty()) run.WriteDumps();
    if (!store->writeError().empty()) {
      run.Check("store " + store->file().string() + ": " + store->writeError());
    }
    if (!run.failure.empty()) return Fail(run.failure, 1);
    return 0;
  } catch (const StartupError& e) {
    return Fail(e.what(), e.status);
  } catch (const ScriptError& e) {
    return Fail(e.what(), 2);
  } catch (const AssetError& e) {
    return Fail(e.what(), 1);
  } catch (const std::bad_alloc&) {
    return Fail("run failed: out of memory", 1);
  } catch (const std::exception& e) {
    return Fail(std::string("run failed: ") + e.what(), 1);
  }
}

}  // namespace app
