// How a stage's cost grows with its crowd: Stage1 with one wave of N zombies released as the
// stage starts, 25 s of game time, started by a script (the game alone) or played by the
// scripted player of --autoplay (the game and the player's looks), as
// `lawnguard --headless --autoplay --until 25` plays it.
// Each iteration plays the whole 25 s in a fresh engine; the counters give the cost of one
// step and of one zombie in one step, which stay flat while the cost grows linearly.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "app/auto_player.h"
#include "app/input_script.h"
#include "core/game_controller.h"
#include "core/game_model.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/drawing/screen.h"
#include "platform/loading/asset_database.h"
#include "platform/loading/scene_loader.h"
#include "platform/storage/store.h"

namespace {

using namespace lg;

constexpr double kSeconds = 25;

// Plays the crowded stage once; returns the seconds it took, the steps taken and the zombies
// still walking at the end.
double PlayCrowd(int zombies, bool autoplay, int& steps, int& left) {
  Log::SetEcho(false);
  Screen::SetSize(1280, 720);
  AssetDatabase::Instance().SetFolders({LAWNGUARD_SOURCE_ASSETS, LAWNGUARD_GENERATED_ASSETS});
  game::GameController::releasedLevelStatic = 1;
  KeyValueStore store;
  PlayerPrefs::SetCurrent(&store);
  game::GameModel::GetInstance().Clear();
  double seconds = 0;
  {
    Engine engine(EngineConfig{1.0 / 60.0, 5});
    std::vector<app::ScriptAction> script;
    // Without the player a script picks the dialog's first card and starts.
    if (!autoplay)
      script = app::ParseInputScript(
          "0.5 press -0.55 0.69\n1 press-ui Canvas/CardDialog/btn_start\n", "crowd");
    auto owned = std::make_unique<app::ScriptPlayer>(script);
    app::ScriptPlayer& hands = *owned;
    engine.AddModule(std::move(owned));
    SceneLoader loader;
    engine.SetSceneSource(&loader);
    engine.LoadSceneNow("Stage1");
    GameObject* holder = GameObject::Find("GameController");
    auto* controller = holder ? holder->GetComponent<game::GameController>() : nullptr;
    if (!controller) return 0;
    game::Wave wave;
    wave.zombieData.push_back({game::ZombieType::Zombie1, static_cast<uint32_t>(zombies)});
    controller->waves = {wave};
    app::AutoPlayer player(hands);

    const auto start = std::chrono::steady_clock::now();
    steps = 0;
    while (engine.time().unscaledTime + 1e-9 < kSeconds) {
      const double next = engine.time().unscaledTime + engine.fixedDeltaTime();
      if (autoplay) player.BeforeStep(next);
      hands.BeforeStep(next);
      engine.Step();
      ++steps;
    }
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    left = 0;
    for (const auto& row : game::GameModel::GetInstance().zombieList)
      left += static_cast<int>(row.size());
  }
  PlayerPrefs::SetCurrent(nullptr);
  return seconds;
}

// Arguments: zombies, whether the scripted player plays.
void BM_CrowdWave(benchmark::State& state) {
  const int zombies = static_cast<int>(state.range(0));
  const bool autoplay = state.range(1) != 0;
  int steps = 0, left = 0;
  double total = 0;
  for (auto _ : state) {
    const double s = PlayCrowd(zombies, autoplay, steps, left);
    state.SetIterationTime(s);
    total += s;
  }
  const double perStep = total / static_cast<double>(state.iterations()) / steps;
  state.counters["us_per_step"] = perStep * 1e6;
  state.counters["ns_per_zombie_step"] = perStep * 1e9 / zombies;
  state.counters["zombies_left"] = left;
}
BENCHMARK(BM_CrowdWave)
    ->ArgsProduct({{100, 1000, 5000, 10000}, {0, 1}})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
