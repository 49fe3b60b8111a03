// The game in a window: the engine set up as for headless runs, the SDL window's devices
// plugged in, then one Frame() per displayed frame. Frame() is the whole loop body so that a
// browser build can drive it (emscripten_set_main_loop) instead of the while loop below.
#include <cstdio>
#include <exception>
#include <new>
#include <optional>
#include <vector>

#include "app/dump.h"
#include "app/host_sim.h"
#include "app/runner.h"
#include "platform/core/log.h"
#include "platform/drawing/screen.h"
#include "platform/sdl/sdl_backend.h"

namespace app {

namespace {

constexpr int kMaxStepsPerFrame = 4;  // a stall slows the game down instead of one giant step

class WindowLoop {
 public:
  WindowLoop(lg::Engine& engine, lg::sdl::Window& window, const Options& options)
      : engine_(engine), window_(window), options_(options), last_(lg::sdl::NowSeconds()) {}

  // One displayed frame: events, as many fixed steps as real time calls for, draw, present.
  // False once the run is over.
  bool Frame() {
    window_.PumpEvents();
    if (engine_.quitRequested()) return false;
    // Backgrounding (Android's SDL_APP_WILLENTERBACKGROUND, or a minimised window): the game
    // hears OnApplicationPause(true) on every root object and pauses itself through its own
    // pause path, so it is still paused on return. Meanwhile we neither step nor draw (no GPU
    // work in the background), and the clock restarts on return so nothing is caught up.
    if (window_.TakeEnteredBackground()) SendToAll(engine_, "OnApplicationPause", true);
    if (window_.TakeFocusLost()) SendToAll(engine_, "OnApplicationFocus", false);
    if (window_.TakeFocusGained()) SendToAll(engine_, "OnApplicationFocus", true);
    if (window_.backgrounded()) {
      window_.WaitEvents(100);
      last_ = lg::sdl::NowSeconds();
      return !engine_.quitRequested();
    }
    if (window_.TakeLeftBackground()) {
      last_ = lg::sdl::NowSeconds();
      SendToAll(engine_, "OnApplicationPause", false);
    }

    const double now = lg::sdl::NowSeconds();
    // At 2× speed twice the steps come due in the same real time.
    const int speed = engine_.stepsPerFrame();
    lag_ += (now - last_) * speed;
    last_ = now;
    const double dt = engine_.fixedDeltaTime();
    int steps = 0;
    while (lag_ >= dt && steps < kMaxStepsPerFrame * speed) {
      engine_.Step();
      lag_ -= dt;
      ++steps;
      if (engine_.quitRequested() || Finished()) return false;
    }
    if (steps == kMaxStepsPerFrame * speed && lag_ > dt)
      lag_ = 0;  // drop what we could not catch up
    window_.DrawAndPresent();
    // Without vsync, sleep until the next step is due rather than spin.
    if (!window_.vsync()) lg::sdl::SleepSeconds((dt - lag_) / speed - 0.001);
    return true;
  }

 private:
  // --frames / --until also bound a windowed run (smoke tests under xvfb).
  bool Finished() const {
    const auto& t = engine_.time();
    if (options_.frames && static_cast<int64_t>(t.frameCount) >= *options_.frames) return true;
    return options_.until && t.unscaledTime >= *options_.until;
  }

  lg::Engine& engine_;
  lg::sdl::Window& window_;
  const Options& options_;
  double last_;
  double lag_ = 0;
};

}  // namespace

int RunWindow(const Options& options) {
  try {
    ConfigureAssets(options);
    std::optional<std::filesystem::path> storeFile;
    if (std::string folder = lg::sdl::UserDataFolder(); !folder.empty()) {
      storeFile = std::filesystem::path(folder) / "store.json";
    }
    auto store = OpenStore(options, storeFile);
    const auto textMetrics = InstallTextMetrics();
    lg::Engine engine(MakeEngineConfig(options));
    if (options.hostSim) engine.AddModule(std::make_unique<HostSim>());
    lg::sdl::WindowSettings settings;
    if (options.width > 0 && options.height > 0) {
      settings.width = options.width;
      settings.height = options.height;
    }
    lg::sdl::Window window;
    if (std::string why = window.Open(settings); !why.empty()) {
      std::fprintf(stderr, "lawnguard: %s\n", why.c_str());
      return 1;
    }
    lg::SceneLoader loader;
    LoadFirstScene(engine, loader, options);
    WindowLoop loop(engine, window, options);
    while (loop.Frame()) {
    }
    // The state as the window left it, with the last frame's drawing figures.
    const std::string dumpFailure =
        options.dump.empty() ? std::string{} : WriteJsonFile(options.dump, Snapshot(engine));
    window.Close();
    if (!dumpFailure.empty()) {
      std::fprintf(stderr, "lawnguard: %s\n", dumpFailure.c_str());
      return 1;
    }
    if (!store->writeError().empty()) {
      std::fprintf(stderr, "lawnguard: store %s: %s\n", store->file().c_str(),
                   store->writeError().c_str());
      return 1;
    }
    return 0;
  } catch (const StartupError& e) {
    std::fprintf(stderr, "lawnguard: %s\n", e.what());
    return e.status;
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "lawnguard: out of memory\n");
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "lawnguard: %s\n", e.what());
    return 1;
  }
}

}  // namespace app
