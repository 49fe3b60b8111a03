// Per-frame cost of many objects each running a tween (a falling sun's MoveBy, say).
#include <benchmark/benchmark.h>

#include "effects/tweens.h"
#include "platform/core/log.h"

namespace {

void BM_FrameWithTweens(benchmark::State& state) {
  lg::Log::SetEcho(false);
  lg::Engine engine;
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    lg::GameObject* go = engine.CreateObject("sun");
    go->AddComponent<lg::SpriteRenderer>();
    auto* move = go->AddComponent<game::MoveBy>();
    move->offset = {0, -5, 0};
    move->time = 1e6f;  // long enough that no tween ends while we measure
    move->Begin();
  }
  engine.Step();
  for (auto _ : state) engine.Step();
  // Seconds per object and frame (printed with an SI prefix, e.g. 20n).
  state.counters["per_object"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * count,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
