// Frame cost of a lawn at war on the game's real templates: 45 shooters (peashooter, repeater,
// snow pea), 200 zombies just right of the lawn and a given number of peas in flight between
// them, under the stage's camera so peas that leave the view end as in a stage. Only
// Engine::Step() is timed; nothing is drawn. The lawn is built anew (untimed) every few frames
// so the peas in flight stay near the asked number; the counter `bullets` gives the mean.
#include <benchmark/benchmark.h>

#include <memory>

#include "cards/plant_grow.h"
#include "core/game_model.h"
#include "core/stage_map.h"
#include "plants/sprite_display.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/drawing/camera.h"
#include "platform/drawing/render.h"
#include "platform/loading/asset_database.h"
#include "platform/loading/prefab.h"
#include "projectiles/bullet.h"
#include "zombies/zombie_healthy.h"
#include "zombies/zombie_move.h"

namespace {

using namespace lg;
using game::GameModel;
using game::StageMap;

// A pea covers 0.083 a frame: in this many frames at most a tenth of the peas reach the
// zombies or leave the view.
constexpr int kFramesPerLawn = 12;
constexpr int kShooters = 45;
constexpr int kZombies = 200;

class Battle {
 public:
  explicit Battle(int bullets) : bullets_(bullets) {
    Log::SetEcho(false);
    AssetDatabase::Instance().SetFolders({LAWNGUARD_SOURCE_ASSETS});
  }

  Engine& engine() { return *engine_; }

  void Build() {
    engine_.reset();
    GameModel& model = GameModel::GetInstance();
    model.Clear();
    engine_ = std::make_unique<Engine>(EngineConfig{1.0 / 60.0, 3});
    GameObject* cam = engine_->CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().SetPosition({1.1f, 0, -1});
    cam->AddComponent<Camera>();

    const char* shooters[] = {"peashooter", "repeater", "snowpea"};
    for (int row = 0; row < StageMap::ROW_MAX; ++row) {
      for (int col = 0; col < StageMap::COL_MAX; ++col) {
        const char* name = shooters[(row + col) % 3];
        GameObject* go = Instantiate(Prefab::Load(name), StageMap::GetPlantPos(row, col));
        go->GetComponent<game::PlantGrow>()->grow(row, col);
      }
    }
    // Zombies that outlast any number of peas, from the lawn's edge to the view's edge.
    const Prefab* kinds[] = {Prefab::Load("zombie_basic"), Prefab::Load("zombie_cone")};
    for (int i = 0; i < kZombies; ++i) {
      int row = i % StageMap::ROW_MAX;
      GameObject* z = Instantiate(kinds[i % 2], {});
      Vec3 at = StageMap::GetZombiePos(row);
      at.x = 5.3f + 1.1f * static_cast<float>(i / StageMap::ROW_MAX) / (kZombies / 5.0f);
      z->transform().SetPosition(at);
      z->GetComponent<game::ZombieMove>()->row = row;
      z->GetComponent<game::ZombieHealthy>()->hp = 1 << 30;
      z->GetComponent<game::SpriteDisplay>()->SetOrderByRow(row);
      model.zombieList[static_cast<size_t>(row)].push_back(z);
    }
    // Peas spread over the view left of the zombies, as the shooters would have left them.
    const Prefab* pea = Prefab::Load("pea_bullet");
    for (int i = 0; i < bullets_; ++i) {
      int row = i % StageMap::ROW_MAX;
      float x = -4.0f + 9.3f * static_cast<float>(i) / static_cast<float>(bullets_);
      GameObject* b = Instantiate(pea, {x, StageMap::GetPlantPos(row, 0).y + 0.22f, 0});
      b->GetComponent<game::Bullet>()->SetRow(row);
      b->GetComponent<SpriteRenderer>()->sortingOrder = (row + 1) * 1000 + 1;
    }
    engine_->Step();  // starts every component
  }

  int InFlight() const {
    size_t n = 0;
    for (const auto& list : GameModel::GetInstance().bulletList) n += list.size();
    return static_cast<int>(n);
  }

 private:
  int bullets_;
  std::unique_ptr<Engine> engine_;
};

void BM_ShootingLawnStep(benchmark::State& state) {
  Battle battle(static_cast<int>(state.range(0)));
  battle.Build();
  int frames = 0;
  double inFlight = 0;
  int64_t steps = 0;
  for (auto _ : state) {
    if (frames == kFramesPerLawn) {
      state.PauseTiming();
      battle.Build();
      frames = 0;
      state.ResumeTiming();
    }
    battle.engine().Step();
    ++frames;
    inFlight += battle.InFlight();
    ++steps;
  }
  state.counters["bullets"] = steps ? inFlight / static_cast<double>(steps) : 0;
  state.counters["zombies"] = kZombies;
  state.counters["shooters"] = kShooters;
}
BENCHMARK(BM_ShootingLawnStep)
    ->Arg(100)
    ->Arg(250)
    ->Arg(500)
    ->Arg(750)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
