// The scripted player's spikeweed: it lies where a row's zombies stop to bite, just ahead of
// the row's wall (or of the cell a wall would take in front of its shooters), so every zombie
// that walks up to the defence, or stands there biting, is stabbed; the crowded rows first,
// a second one in a row whose crowd is large. A person sees the crowd, and the spikes lying
// in the grass.
#include <algorithm>

#include "app/auto_player.h"
#include "app/auto_player_cards.h"
#include "app/auto_player_sight.h"
#include "cards/card.h"
#include "core/stage_map.h"

namespace app {

using namespace lg;
using game::StageMap;

namespace {

constexpr int kRowOrder[sight::kRows] = {2, 1, 3, 0, 4};  // middle rows first
constexpr float kReach = 0.8f;  // a stab reaches a zombie biting the plant behind the spike

const Prefab* PlantOf(const GameObject* card) {
  const auto* seed = card ? card->GetComponent<game::Card>() : nullptr;
  return seed ? seed->plant : nullptr;
}

}  // namespace

bool AutoPlayer::PlantSpikes() {
  const CardView* spike = nullptr;
  for (const CardView& c : bar_) {
    if (c.usable && sight::Stabs(PlantOf(c.go))) spike = &c;
  }
  if (!spike) return false;
  int bestRow = -1, bestCol = -1, bestCrowd = 0;
  for (int row : kRowOrder) {
    const RowView& v = rows_[row];
    if (!v.shooters) continue;
    int spikes = 0, last = -1;
    for (int c = 0; c < sight::kCols; ++c) {
      const GameObject* plant = sight::PlantAt(row, c);
      if (plant && sight::Stabs(Prefab::Load(plant->name))) ++spikes, last = c;
    }
    // One for a pair of zombies, a second for a crowd.
    if (spikes >= 2 || zombiesInRow_[row] < 2 + 3 * spikes || zombiesInRow_[row] <= bestCrowd)
      continue;
    int col =
        last >= 0 ? last + 1 : 1 + (v.wallCol >= 0 ? v.wallCol : std::max(v.frontShooter + 1, 3));
    while (col < sight::kCols - 1 && sight::PlantAt(row, col)) ++col;
    if (col >= sight::kCols - 1 || sight::PlantAt(row, col)) continue;
    // Not behind the front zombie: it would never be stabbed there.
    if (StageMap::GetPlantPos(row, col).x > nearestZombie_[row] + kReach) continue;
    bestRow = row, bestCol = col, bestCrowd = zombiesInRow_[row];
  }
  return bestRow >= 0 && PlantCard(spike, bestRow, bestCol);
}

}  // namespace app
