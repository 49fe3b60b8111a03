// The engine's own costs, apart from any game logic: a frame over idle objects (a sprite with no
// per-frame component), one destroy per frame among many live objects, and the teardown of a
// crowd of top-level objects.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/drawing/render.h"

namespace {

using namespace lg;

GameObject* IdleSprite(Engine& engine, int i) {
  GameObject* go = engine.CreateObject("idle");
  go->transform().localPosition = {static_cast<float>(i % 100) * 0.1f, 0, 0};
  go->AddComponent<SpriteRenderer>();
  return go;
}

// Step time over N idle sprites; the per-object figure is the counter "per_object".
void BM_IdleObjects(benchmark::State& state) {
  Log::SetEcho(false);
  const int n = static_cast<int>(state.range(0));
  Engine engine;
  for (int i = 0; i < n; ++i) IdleSprite(engine, i);
  engine.Step();
  for (auto _ : state) engine.Step();
  // Seconds per object and frame (printed with an SI prefix: "3.1n" is 3.1 ns).
  state.counters["per_object"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
}
BENCHMARK(BM_IdleObjects)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// One object made and one destroyed per frame, among N live idle sprites: should not grow
// with N.
void BM_DestroyPerFrame(benchmark::State& state) {
  Log::SetEcho(false);
  const int n = static_cast<int>(state.range(0));
  Engine engine;
  for (int i = 0; i < n; ++i) IdleSprite(engine, i);
  GameObject* victim = IdleSprite(engine, 0);
  engine.Step();
  for (auto _ : state) {
    engine.Destroy(victim);
    victim = IdleSprite(engine, 1);
    engine.Step();
  }
}
BENCHMARK(BM_DestroyPerFrame)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Destroying an engine that holds N top-level sprites (what a scene unload and shutdown do).
void BM_Teardown(benchmark::State& state) {
  Log::SetEcho(false);
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = std::make_unique<Engine>();
    for (int i = 0; i < n; ++i) IdleSprite(*engine, i);
    engine->Step();
    state.ResumeTiming();
    engine.reset();
  }
}
BENCHMARK(BM_Teardown)
    ->Arg(10000)
    ->Arg(40000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
