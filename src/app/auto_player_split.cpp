// The scripted player's split pea: where a zombie has got behind a row's front plant (a
// vaulter over it), a split pea goes into a free cell ahead of that zombie, so its back head
// shoots the one behind while its front head meets the ones still coming. A person sees a
// zombie biting its way in behind the front of the defence.
#include "app/auto_player.h"
#include "app/auto_player_cards.h"
#include "app/auto_player_sight.h"
#include "cards/card.h"
#include "core/stage_map.h"

namespace app {

using namespace lg;
using game::StageMap;

namespace sight {

bool ShootsBack(const Prefab* plant) { return HasComponent(plant, "SplitPea"); }

}  // namespace sight

bool AutoPlayer::PlantSplitPea() {
  const CardView* split = nullptr;
  for (const CardView& c : bar_) {
    const auto* seed = c.go->GetComponent<game::Card>();
    if (c.usable && seed && sight::ShootsBack(seed->plant)) split = &c;
  }
  if (!split) return false;
  for (const ZombieView& z : zombies_) {
    const RowView& v = rows_[z.row];
    // Behind the front plant: past it, and not simply walking up to it.
    if (v.frontPlant < 0 || z.x > StageMap::GetPlantPos(z.row, v.frontPlant).x - 0.4f) continue;
    // One back head for each such zombie's row is enough.
    bool covered = false;
    for (int c = 0; c < sight::kCols; ++c) {
      const GameObject* plant = sight::Inside(sight::PlantAt(z.row, c));
      if (plant && sight::ShootsBack(Prefab::Load(plant->name)) &&
          StageMap::GetPlantPos(z.row, c).x > z.x)
        covered = true;
    }
    if (covered) continue;
    for (int c = 0; c < sight::kCols - 1; ++c) {
      const float x = StageMap::GetPlantPos(z.row, c).x;
      if (x > z.x + 0.6f && !sight::PlantAt(z.row, c)) return PlantCard(split, z.row, c);
    }
  }
  return false;
}

}  // namespace app
