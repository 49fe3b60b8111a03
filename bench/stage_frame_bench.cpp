// Drawing a stage frame: DayStage started from its card dialog, then a last wave's crowd on a
// full lawn (45 plants, 60 zombies, the peas they draw), drawn at 1280×720. Time per drawn
// frame and the counter `draw_calls`, with the software renderer and (when a GPU context can be
// made) the accelerated one. And the time to the first drawn frame: scene load, one step and
// the first draw with every texture loaded, in a fresh target each time.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "core/game_controller.h"
#include "core/game_model.h"
#include "lawn_crowd.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/drawing/screen.h"
#include "platform/loading/asset_database.h"
#include "platform/loading/scene_loader.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/storage/store.h"
#include "platform/ui/ui.h"

namespace {

using namespace lg;

void UseGameAssets() {
  Log::SetEcho(false);
  AssetDatabase::Instance().SetFolders({LAWNGUARD_SOURCE_ASSETS, LAWNGUARD_GENERATED_ASSETS});
  game::GameController::releasedLevelStatic = 1;
}

struct Stage {
  KeyValueStore store;
  SceneLoader loader;
  std::unique_ptr<Engine> engine;

  Stage() {
    PlayerPrefs::SetCurrent(&store);
    game::GameModel::GetInstance().Clear();
    engine = std::make_unique<Engine>(EngineConfig{1.0 / 60.0, 5});
    engine->SetSceneSource(&loader);
    engine->LoadSceneNow("DayStage");
  }
  ~Stage() {
    engine.reset();
    PlayerPrefs::SetCurrent(nullptr);
  }
  void StartWithCrowd() {
    engine->RunUntil(1.0);
    if (GameObject* start = FindByScenePath(*engine, "Canvas/CardDialog/btn_start"))
      start->GetComponent<Button>()->Click();
    engine->RunUntil(4.0);
    bench::PlantEveryCell();
    const Prefab* kinds[] = {Prefab::Load("zombie_basic"), Prefab::Load("zombie_cone")};
    for (int i = 0; i < 60; ++i) {
      bench::AddZombie(kinds[i % 2], i % 5, 2.0f + 0.06f * static_cast<float>(i));
    }
    engine->RunUntil(6.0);  // the peashooters fire; peas in flight
  }
};

void DrawStage(benchmark::State& state, sdl::DrawTarget::Kind kind) {
  UseGameAssets();
  Stage stage;
  stage.StartWithCrowd();
  auto target = sdl::DrawTarget::Create(kind, 1280, 720);
  if (!target) {
    state.SkipWithError("no renderer of this kind here (no display or GPU context)");
    return;
  }
  state.SetLabel(target->rendererName());
  target->DrawFrame();  // textures load on the first frame
  // To look at the frame: LAWNGUARD_BENCH_PNG=DIR saves it there, one file per renderer.
  if (const char* dir = std::getenv("LAWNGUARD_BENCH_PNG")) {
    target->SavePng(std::string(dir) + "/stage_frame_" + target->rendererName() + ".png");
  }
  for (auto _ : state) {
    state.PauseTiming();
    stage.engine->Step();
    state.ResumeTiming();
    target->DrawFrame();
  }
  state.counters["draw_calls"] = target->drawCalls();
}
void BM_StageFrameSoftware(benchmark::State& state) {
  DrawStage(state, sdl::DrawTarget::Kind::Software);
}
void BM_StageFrameAccelerated(benchmark::State& state) {
  DrawStage(state, sdl::DrawTarget::Kind::Accelerated);
}
BENCHMARK(BM_StageFrameSoftware)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StageFrameAccelerated)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the window does before its first frame: a window and renderer made, a scene loaded (0:
// the first of the build list, 1: DayStage with its big lawn), one step, the first draw (every
// sprite rasterised for this renderer), SDL's video start-up included.
void BM_TimeToFirstFrame(benchmark::State& state) {
  UseGameAssets();
  auto target = sdl::DrawTarget::Create(sdl::DrawTarget::Kind::Accelerated, 1280, 720);
  if (!target) {
    state.SkipWithError("no accelerated renderer here (no display or GPU context)");
    return;
  }
  state.SetLabel(target->rendererName());
  for (auto _ : state) {
    state.PauseTiming();
    target.reset();
    state.ResumeTiming();
    target = sdl::DrawTarget::Create(sdl::DrawTarget::Kind::Accelerated, 1280, 720);
    KeyValueStore store;
    PlayerPrefs::SetCurrent(&store);
    {
      SceneLoader loader;
      Engine engine(EngineConfig{1.0 / 60.0, 5});
      engine.SetSceneSource(&loader);
      engine.LoadSceneNow(state.range(0) == 0 ? loader.BuildList().at(0) : "DayStage");
      engine.Step();
      target->DrawFrame();
      state.PauseTiming();
    }
    PlayerPrefs::SetCurrent(nullptr);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_TimeToFirstFrame)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
