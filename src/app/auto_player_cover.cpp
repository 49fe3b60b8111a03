// The scripted player's shooters that cover several rows: the threepeater fires into its row
// and the two beside it, the star fruit up, down and slantwise ahead into the rows beside it.
// Each goes where the rows it covers lack fire most, not where a shot would fly off the lawn.
#include <algorithm>

#include "app/auto_player.h"
#include "app/auto_player_sight.h"

namespace app {

using sight::kRows;

namespace {

constexpr float kSeenRow = 0.3f;  // a row zombies have walked is worth covering before they come
constexpr int kProducersFirst = 4;

}  // namespace

int AutoPlayer::CoverRow(int row, const Traits& shooter) const {
  if (shooter.reach <= 0) return row;
  int best = -1;
  float bestScore = 0;
  for (int at = row - shooter.reach; at <= row + shooter.reach; ++at) {
    if (at < 0 || at >= kRows || (at == row && !shooter.ahead) || ShooterCol(at, shooter) < 0)
      continue;
    float score = 0;
    for (int n = at - shooter.reach; n <= at + shooter.reach; ++n) {
      if (n == at && !shooter.ahead) continue;
      // A shot off the top or bottom of the lawn is wasted.
      if (n < 0 || n >= kRows) {
        score -= kSeenRow;
        continue;
      }
      score += std::max(0.0f, Lack(n)) + (rowSeen_[n] ? kSeenRow : 0.0f);
    }
    // Of equals, the row asked for, then the one nearer the middle.
    score += at == row ? 0.01f : 0.0f;
    score -= static_cast<float>(std::abs(at - 2)) * 0.001f;
    if (best < 0 || score > bestScore) best = at, bestScore = score;
  }
  return best < 0 ? row : best;
}

// In a hurry, or in a row with no shooter of its own, a zombie walks the row itself: a shot
// along the row reaches it, a slantwise one may not. And a shooter for several rows is not
// sunk into one before the sun producers stand.
const AutoPlayer::CardView* AutoPlayer::PickShooter(int row, bool hurry) const {
  const bool early = producers_ < kProducersFirst;
  hurry = hurry || rows_[row].shooters == 0;
  if (!hurry) {
    const CardView* strongest = Strongest(Role::Shooter);
    if (!strongest || strongest->traits.reach == 0 || !early) return strongest;
  }
  const CardView* pick = nullptr;
  for (const CardView& c : bar_) {
    if (c.traits.role == Role::Shooter && c.traits.upgrades.empty() && c.usable &&
        (c.traits.ahead || !hurry) && (c.traits.reach == 0 || !early) &&
        (!pick || c.price > pick->price))
      pick = &c;
  }
  return pick ? pick : Best(Role::Shooter);
}

}  // namespace app
