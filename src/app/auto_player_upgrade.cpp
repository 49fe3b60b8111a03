// The scripted player saving up for a stronger shooter: once the sun producers stand, a row
// that already has its repeater gets the upgrade onto it rather than one more plain shooter
// beside it (the gatling pea takes no new cell and fires twice the peas).
#include "app/auto_player.h"

#include "app/auto_player_sight.h"

namespace app {

using namespace lg;

namespace {

using sight::Inside;
using sight::kCols;
using sight::kRows;
using sight::PlantAt;

constexpr int kRowOrder[kRows] = {2, 1, 3, 0, 4};  // middle rows first
constexpr int kSaveFrom = 100;                     // sun short of the price still worth waiting

}  // namespace

bool AutoPlayer::UpgradeShooters() {
  if (producers_ < 6) return false;
  for (const CardView& card : bar_) {
    if (card.traits.role != Role::Shooter || card.traits.upgrades.empty() || card.cooling) continue;
    // The busiest row a zombie has walked that holds the plant it grows onto, its front one.
    int bestRow = -1, bestCol = -1;
    for (int row : kRowOrder) {
      if (!rowSeen_[row]) continue;
      for (int c = kCols - 1; c >= 0; --c) {
        const GameObject* plant = Inside(PlantAt(row, c));
        if (!plant || !plant->CompareTag(card.traits.upgrades)) continue;
        if (bestRow < 0 || threat_[row] > threat_[bestRow]) bestRow = row, bestCol = c;
        break;
      }
    }
    if (bestRow < 0) continue;
    if (card.usable) return PlantCard(&card, bestRow, bestCol);
    // Nearly paid, and no row short of fire: nothing else is bought meanwhile.
    bool short_ = false;
    for (int row = 0; row < kRows; ++row) short_ = short_ || rows_[row].shooters < Need(row);
    if (!short_ && sun_ + kSaveFrom >= card.price) return true;
  }
  return false;
}

}  // namespace app
