// Frame cost of a crowded lawn on the game's real templates: 45 plants, one per cell, and a
// crowd of zombie_basic and zombie_cone over the five rows, a fifth of them eating the
// nutwalls of the right-hand column and the rest walking in from the right; and bullets in
// flight over the rows. Only Engine::Step() is timed; nothing is drawn. Sounds are silent
// stand-ins here.
//
// The bullets are the game's pea bullets, slowed so that they stay short of the crowd within a
// lawn's frames: each flies right and asks its SearchZombie every frame for the closest zombie
// of its row within its range, as in play, without ending on a hit.
#include <benchmark/benchmark.h>

#include <memory>

#include "cards/plant_grow.h"
#include "core/game_model.h"
#include "core/stage_map.h"
#include "lawn_crowd.h"
#include "plants/sprite_display.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/loading/asset_database.h"
#include "platform/loading/prefab.h"
#include "projectiles/bullet.h"
#include "zombies/zombie_move.h"

namespace {

using namespace lg;
using game::GameModel;
using game::StageMap;

// Within this many frames no walker reaches a plant and no eaten nutwall falls, so the crowd
// keeps its mix of eaters and walkers; then the lawn is built anew (untimed).
constexpr int kFramesPerLawn = 180;

class Lawn {
 public:
  Lawn(int zombies, int bullets) : zombies_(zombies), bullets_(bullets) {
    Log::SetEcho(false);
    AssetDatabase::Instance().SetFolders({LAWNGUARD_SOURCE_ASSETS});
  }

  Engine& engine() { return *engine_; }
  int eating = 0;
  int walking = 0;
  int bullets() const {
    int n = 0;
    for (const auto& list : game::GameModel::GetInstance().bulletList)
      n += static_cast<int>(list.size());
    return n;
  }

  void Build() {
    engine_.reset();
    GameModel& model = GameModel::GetInstance();
    model.Clear();
    engine_ = std::make_unique<Engine>(EngineConfig{1.0 / 60.0, 3});
    bench::PlantEveryCell();
    const Prefab* kinds[] = {Prefab::Load("zombie_basic"), Prefab::Load("zombie_cone")};
    const int perRow = zombies_ / StageMap::ROW_MAX;
    const float plantX = StageMap::GetPlantPos(0, StageMap::COL_MAX - 1).x;
    for (int i = 0; i < zombies_; ++i) {
      int row = i % StageMap::ROW_MAX;
      int k = i / StageMap::ROW_MAX;  // place within its row
      const int eaters = perRow / 5;
      bool eats = k < eaters;
      // Eaters stand within bite range of the last nutwall; walkers start 1.4 to 6.4 units
      // right of it and walk at most 0.6 in a lawn's frames.
      float x =
          eats ? plantX + 0.1f + 0.6f * static_cast<float>(k) / static_cast<float>(eaters)
               : plantX + 1.4f +
                     5.0f * static_cast<float>(k - eaters) / static_cast<float>(perRow - eaters);
      bench::AddZombie(kinds[i % 2], row, x);
    }
    // From x -4 to 2.5 at 0.5 units a second: at most 4 after a lawn's frames, short of the
    // first zombie at the last column (4.9) with the pea's 0.1 range.
    const Prefab* pea = Prefab::Load("pea_bullet");
    for (int i = 0; i < bullets_; ++i) {
      int row = i % StageMap::ROW_MAX;
      Vec3 at = StageMap::GetZombiePos(row);
      at.x = -4.0f + 6.5f * static_cast<float>(i) / static_cast<float>(bullets_);
      auto* b = Instantiate(pea, at)->GetComponent<game::Bullet>();
      b->speed = 0.5f;
      b->SetRow(row);
    }
    engine_->Step();  // starts every component; the eaters stop at their plants
    eating = walking = 0;
    for (const auto& list : model.zombieList) {
      for (const auto& z : list) {
        bool walks = z->GetComponent<game::ZombieMove>()->enabled();
        walking += walks;
        eating += !walks;
      }
    }
  }

 private:
  int zombies_;
  int bullets_;
  std::unique_ptr<Engine> engine_;
};

// Arguments: zombies, bullets.
void BM_CrowdedLawnStep(benchmark::State& state) {
  Lawn lawn(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  lawn.Build();
  int frames = 0;
  for (auto _ : state) {
    if (frames == kFramesPerLawn) {
      state.PauseTiming();
      lawn.Build();
      frames = 0;
      state.ResumeTiming();
    }
    lawn.engine().Step();
    ++frames;
  }
  state.counters["eating"] = lawn.eating;
  state.counters["walking"] = lawn.walking;
  state.counters["plants"] = 45;
  state.counters["bullets"] = lawn.bullets();
}
BENCHMARK(BM_CrowdedLawnStep)
    ->Args({200, 500})  // the crowded lawn of the budget
    ->Args({300, 0})
    ->Args({200, 0})
    // growth in bullets
    ->Args({200, 100})
    ->Args({200, 250})
    ->Args({200, 1000})
    // growth in zombies
    ->Args({25, 500})
    ->Args({100, 500})
    ->Args({400, 500})
    ->Args({800, 500})
    ->Args({1600, 500})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
