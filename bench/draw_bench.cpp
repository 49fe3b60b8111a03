// Drawing cost: frames per second for 2,000 sprites on screen, with the software renderer and
// (when a GPU context can be made) the accelerated one; and the time to load every sprite.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/drawing/camera.h"
#include "platform/drawing/render.h"
#include "platform/loading/asset_database.h"
#include "platform/sdl/sdl_backend.h"

namespace {

using namespace lg;

constexpr int kSprites = 2000;

std::vector<std::string> SpriteNames() { return AssetDatabase::Instance().List("sprites", ".svg"); }

// Everything but the full-screen backgrounds, which a lawn draws once.
std::vector<std::string> CrowdNames() {
  std::vector<std::string> out;
  for (auto& n : SpriteNames()) {
    if (n.rfind("lawn_", 0) != 0 || n == "lawn_mower") out.push_back(n);
  }
  return out;
}

// A camera and 2,000 sprites of every kind, spread over the view.
void BuildCrowd(Engine& engine, bool peasOnly) {
  GameObject* cam = engine.CreateObject("Main Camera");
  cam->tag = "MainCamera";
  cam->transform().localPosition = {0, 0, -10};
  cam->AddComponent<Camera>();
  const auto names = peasOnly ? std::vector<std::string>{"pea"} : CrowdNames();
  for (int i = 0; i < kSprites; ++i) {
    GameObject* go = engine.CreateObject("s");
    go->transform().localPosition = {static_cast<float>(i % 50) * 0.2f - 5,
                                     static_cast<float>(i / 50) * 0.15f - 3, 0};
    auto* r = go->AddComponent<SpriteRenderer>();
    // Runs of one sprite, as a lawn draws them: rows of the same plant or zombie frame.
    r->sprite = Sprite::Load(names[static_cast<size_t>(i / 20) % names.size()]);
    r->sortingOrder = i / 20;
  }
}

void DrawCrowd(benchmark::State& state, sdl::DrawTarget::Kind kind) {
  Log::SetEcho(false);
  AssetDatabase::Instance().SetFolders({LAWNGUARD_SOURCE_ASSETS});
  Engine engine;
  BuildCrowd(engine, state.range(0) == 1);
  engine.Step();
  auto target = sdl::DrawTarget::Create(kind, 1280, 720);
  if (!target) {
    state.SkipWithError("no renderer of this kind here (no display or GPU context)");
    return;
  }
  state.SetLabel(target->rendererName() + (state.range(0) == 1 ? ", peas" : ", mixed"));
  target->DrawFrame();  // textures load on the first frame
  for (auto _ : state) target->DrawFrame();
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Draw2000SpritesSoftware(benchmark::State& state) {
  DrawCrowd(state, sdl::DrawTarget::Kind::Software);
}
void BM_Draw2000SpritesAccelerated(benchmark::State& state) {
  DrawCrowd(state, sdl::DrawTarget::Kind::Accelerated);
}

// Reading and rasterising every sprite of assets/sprites into textures.
void BM_LoadAllSprites(benchmark::State& state) {
  Log::SetEcho(false);
  AssetDatabase::Instance().SetFolders({LAWNGUARD_SOURCE_ASSETS});
  Engine engine;
  const auto names = SpriteNames();
  int loaded = 0;
  for (auto _ : state) {
    auto target = sdl::DrawTarget::Create(sdl::DrawTarget::Kind::Software, 1280, 720);
    loaded = target->LoadSprites(names);
  }
  state.counters["sprites"] = loaded;
}

// Arg 0: every plant, zombie and UI sprite (heavy overdraw); 1: 2,000 peas in flight.
BENCHMARK(BM_Draw2000SpritesSoftware)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Draw2000SpritesAccelerated)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_LoadAllSprites)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
