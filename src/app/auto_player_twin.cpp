// The scripted player's sun producer upgrade (the twin sunflower): grown onto a sunflower at the
// back, the safest first, while no row's zombies come close; it pays back its sun within a few
// harvests, so it goes in before the later shooters. A person sees which plants it grows onto.
#include "app/auto_player.h"
#include "app/auto_player_sight.h"

namespace app {

using namespace lg;

namespace {

constexpr int kRowOrder[sight::kRows] = {2, 1, 3, 0, 4};  // middle rows first

}  // namespace

bool AutoPlayer::UpgradeProducers() {
  if (producers_ < 4) return false;
  for (const CardView& card : bar_) {
    if (card.traits.role != Role::Producer || card.traits.upgrades.empty() || !card.usable)
      continue;
    for (int col = 0; col < sight::kCols; ++col) {
      for (int row : kRowOrder) {
        const GameObject* plant = sight::Inside(sight::PlantAt(row, col));
        if (plant && plant->CompareTag(card.traits.upgrades)) return PlantCard(&card, row, col);
      }
    }
  }
  return false;
}

}  // namespace app
