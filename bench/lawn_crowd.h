// Helpers of the lawn benchmarks: a planted lawn and zombies placed in their rows, on the
// game's real templates, as the stage's own spawner and planting leave them.
#pragma once

#include "cards/plant_grow.h"
#include "core/game_model.h"
#include "core/stage_map.h"
#include "plants/sprite_display.h"
#include "platform/loading/prefab.h"
#include "zombies/zombie_move.h"

namespace bench {

using namespace lg;
using game::StageMap;

// One plant per cell; the right-hand column holds nutwalls, which outlast a benchmark's frames.
inline void PlantEveryCell() {
  const char* plants[] = {"peashooter", "nutwall", "garlic", "hypnoshroom"};
  for (int row = 0; row < StageMap::ROW_MAX; ++row) {
    for (int col = 0; col < StageMap::COL_MAX; ++col) {
      const char* name = col == StageMap::COL_MAX - 1 ? "nutwall" : plants[(row + col) % 4];
      GameObject* go = Instantiate(Prefab::Load(name), StageMap::GetPlantPos(row, col));
      go->GetComponent<game::PlantGrow>()->grow(row, col);
    }
  }
}

inline GameObject* AddZombie(const Prefab* kind, int row, float x) {
  GameObject* z = Instantiate(kind, {});
  Vec3 at = StageMap::GetZombiePos(row);
  at.x = x;
  z->transform().SetPosition(at);
  z->GetComponent<game::ZombieMove>()->row = row;
  z->GetComponent<game::SpriteDisplay>()->SetOrderByRow(row);
  game::GameModel::GetInstance().zombieList[static_cast<size_t>(row)].push_back(z);
  return z;
}

}  // namespace bench
