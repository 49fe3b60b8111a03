// The game in a window: the engine set up as for headless runs, the SDL window's devices
// plugged in, then one Frame() per displayed frame. Frame() is the whole loop body and never
// sleeps: the desktop calls it in a loop and rests between calls, the browser calls it from
// its own animation frames (emscripten_set_main_loop_arg), which is why everything the run
// owns lives in one object on the heap.
#include <cstdio>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "app/auto_campaign.h"
#include "app/dump.h"
#include "app/host_sim.h"
#include "app/input_script.h"
#include "app/runner.h"
#include "core/endless_waves.h"
#include "platform/core/log.h"
#include "platform/drawing/screen.h"
#include "platform/sdl/sdl_backend.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "platform/web/page.h"
#endif

namespace app {

namespace {

constexpr int kMaxStepsPerFrame = 4;  // a stall slows the game down instead of one giant step
// The scripted player's game goes this many steps a drawn frame, whatever the clock says.
constexpr int kAutoplayStepsPerFrame = 4;
// With --autoplay and no end given, as headless: on past the stage's end, and never past a cap.
constexpr double kAfterEnd = 3;
constexpr double kEndlessCap = 7200;

long gFramesShown = 0;

class WindowRun {
 public:
  explicit WindowRun(const Options& options) : options_(options) {}

  // False (with the reason on stderr) when the run cannot start; throws StartupError.
  bool Start() {
    ConfigureAssets(options_);
    std::optional<std::filesystem::path> storeFile;
    if (std::string folder = lg::sdl::UserDataFolder(); !folder.empty()) {
      storeFile = std::filesystem::path(folder) / "store.json";
    }
    store_ = OpenStore(options_, storeFile);
    textMetrics_ = InstallTextMetrics();
#ifdef __EMSCRIPTEN__
    lg::web::KeepSavesInPage();
#endif
    engine_ = std::make_unique<lg::Engine>(MakeEngineConfig(options_));
    if (!options_.input.empty() || options_.autoplay) {
      auto owned = std::make_unique<ScriptPlayer>(
          options_.input.empty() ? std::vector<ScriptAction>{} : LoadInputScript(options_.input));
      player_ = owned.get();
      engine_->AddModule(std::move(owned));
      if (options_.autoplay) autoplay_ = std::make_unique<CampaignPlayer>(*player_);
    }
    if (options_.hostSim) engine_->AddModule(std::make_unique<HostSim>());
#ifdef __EMSCRIPTEN__
    else
      engine_->AddModule(std::make_unique<lg::web::PageHost>());
#endif
    lg::sdl::WindowSettings settings;
    if (options_.width > 0 && options_.height > 0) {
      settings.width = options_.width;
      settings.height = options_.height;
    }
    window_ = std::make_unique<lg::sdl::Window>();
    if (std::string why = window_->Open(settings); !why.empty()) {
      std::fprintf(stderr, "lawnguard: %s\n", why.c_str());
      return false;
    }
    loader_ = std::make_unique<lg::SceneLoader>();
    LoadFirstScene(*engine_, *loader_, options_);
    last_ = lg::sdl::NowSeconds();
    return true;
  }

  // One displayed frame: events, as many fixed steps as real time calls for, draw, present.
  // False once the run is over.
  bool Frame() {
    lg::Engine& engine = *engine_;
    lg::sdl::Window& window = *window_;
    window.PumpEvents();
    if (engine.quitRequested()) return false;
    // Backgrounding (Android's SDL_APP_WILLENTERBACKGROUND, a minimised window, a hidden
    // browser page): the game hears OnApplicationPause(true) on every root object and pauses
    // itself through its own pause path, so it is still paused on return. Meanwhile we neither
    // step nor draw (no GPU work in the background), and the clock restarts on return so
    // nothing is caught up.
    if (window.TakeEnteredBackground()) SendToAll(engine, "OnApplicationPause", true);
    if (window.TakeFocusLost()) SendToAll(engine, "OnApplicationFocus", false);
    if (window.TakeFocusGained()) SendToAll(engine, "OnApplicationFocus", true);
    if (window.backgrounded()) {
      last_ = lg::sdl::NowSeconds();
      return !engine.quitRequested();
    }
    if (window.TakeLeftBackground()) {
      last_ = lg::sdl::NowSeconds();
      SendToAll(engine, "OnApplicationPause", false);
    }

    const double now = lg::sdl::NowSeconds();
    // At 2× speed twice the steps come due in the same real time.
    const int speed = engine.stepsPerFrame();
    lag_ += (now - last_) * speed;
    last_ = now;
    const double dt = engine.fixedDeltaTime();
    if (autoplay_) lag_ = kAutoplayStepsPerFrame * speed * dt;
    int steps = 0;
    while ((autoplay_ ? steps < kAutoplayStepsPerFrame * speed : lag_ >= dt) &&
           steps < kMaxStepsPerFrame * speed) {
      const double next = engine.time().unscaledTime + dt;
      if (autoplay_) autoplay_->BeforeStep(next);
      if (player_) player_->BeforeStep(next);
      engine.Step();
      lag_ -= dt;
      ++steps;
      if (engine.quitRequested() || Finished()) return false;
    }
    if (autoplay_) lag_ = 0;
    if (steps == kMaxStepsPerFrame * speed && lag_ > dt)
      lag_ = 0;  // drop what we could not catch up
    window.DrawAndPresent();
    ++gFramesShown;
    return true;
  }

  // Between two desktop frames: wait for events in the background, else without vsync sleep
  // until the next step is due rather than spin.
  void Rest() {
    if (window_->backgrounded()) {
      window_->WaitEvents(100);
    } else if (!window_->vsync() && !autoplay_) {
      const int speed = engine_->stepsPerFrame();
      lg::sdl::SleepSeconds((engine_->fixedDeltaTime() - lag_) / speed - 0.001);
    }
  }

  // Exit status once the loop is over.
  int Finish() {
    if (autoplay_) {
      std::printf("autoplay: %s %s at %.1f s\n", autoplay_->stage().c_str(),
                  autoplay_->finished() ? autoplay_->outcome().c_str() : "not over",
                  autoplay_->finished() ? autoplay_->endTime() : engine_->time().unscaledTime);
    }
    // The state as the window left it, with the last frame's drawing figures.
    const std::string dumpFailure =
        options_.dump.empty() ? std::string{} : WriteJsonFile(options_.dump, Snapshot(*engine_));
    window_->Close();
    if (!dumpFailure.empty()) {
      std::fprintf(stderr, "lawnguard: %s\n", dumpFailure.c_str());
      return 1;
    }
    if (!store_->writeError().empty()) {
      std::fprintf(stderr, "lawnguard: store %s: %s\n", store_->file().c_str(),
                   store_->writeError().c_str());
      return 1;
    }
    return 0;
  }

 private:
  // --frames / --until also bound a windowed run (smoke tests under xvfb).
  bool Finished() const {
    const auto& t = engine_->time();
    if (options_.frames && static_cast<int64_t>(t.frameCount) >= *options_.frames) return true;
    if (autoplay_ && !options_.until) {
      const double now = t.unscaledTime;
      return (autoplay_->finished() && now >= autoplay_->endTime() + kAfterEnd) ||
             now >= (game::EndlessWaves::Current() ? kEndlessCap : autoplay_->cap());
    }
    return options_.until && t.unscaledTime >= *options_.until;
  }

  Options options_;  // a copy: the browser's run outlives main()'s locals
  std::unique_ptr<lg::KeyValueStore> store_;
  std::shared_ptr<void> textMetrics_;
  std::unique_ptr<lg::Engine> engine_;
  ScriptPlayer* player_ = nullptr;  // --input or --autoplay: owned by the engine
  std::unique_ptr<CampaignPlayer> autoplay_;
  std::unique_ptr<lg::sdl::Window> window_;
  std::unique_ptr<lg::SceneLoader> loader_;
  double last_ = 0;
  double lag_ = 0;
};

#ifdef __EMSCRIPTEN__
void BrowserFrame(void* arg) {
  auto* run = static_cast<WindowRun*>(arg);
  try {
    if (run->Frame()) return;
    emscripten_cancel_main_loop();
    run->Finish();
  } catch (const std::exception& e) {
    emscripten_cancel_main_loop();
    lg::web::ShowFailure(e.what());
  }
}
#endif

}  // namespace

long FramesShown() { return gFramesShown; }

int RunWindow(const Options& options) {
#if defined(__GLIBC__)
  // A picture's decoded pixels (megabytes, freed once on the GPU) are mapped and unmapped
  // whole: glibc would otherwise raise its threshold past them and keep them in the heap.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
  try {
    auto run = std::make_unique<WindowRun>(options);
    if (!run->Start()) return 1;
#ifdef __EMSCRIPTEN__
    // The page owns the run from here: this call never returns to main().
    emscripten_set_main_loop_arg(BrowserFrame, run.release(), 0, 1);
    return 0;
#else
    while (run->Frame()) run->Rest();
    return run->Finish();
#endif
  } catch (const StartupError& e) {
    std::fprintf(stderr, "lawnguard: %s\n", e.what());
    return e.status;
  } catch (const ScriptError& e) {
    std::fprintf(stderr, "lawnguard: %s\n", e.what());
    return 2;
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "lawnguard: out of memory\n");
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "lawnguard: %s\n", e.what());
    return 1;
  }
}

}  // namespace app
