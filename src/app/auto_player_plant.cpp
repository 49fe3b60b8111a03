// The scripted player's planting plan, the steps Plant() tries in turn: shooters for the rows
// zombies walk, sun producers at the back, walls and decoys for the vaulters, shells, upgrades.
#include "app/auto_player.h"

#include <algorithm>
#include <cmath>

#include "app/auto_player_cards.h"
#include "app/auto_player_sight.h"
#include "cards/shovel.h"
#include "core/stage_map.h"
#include "plants/pumpkin_grow.h"

namespace app {

using namespace lg;
using game::StageMap;

namespace {

using sight::Covered;
using sight::Inside;
using sight::kCols;
using sight::kLawnEdge;
using sight::kRows;
using sight::Live;
using sight::PlantAt;
using sight::TraitsOfPlant;

constexpr int kMostProducers = 8;                  // under a sky that drops sun; two more without
constexpr int kRowOrder[kRows] = {2, 1, 3, 0, 4};  // middle rows first
// Hit points the armour shows, roughly, and what one shooter wears down as a row's zombies
// walk the lawn.
constexpr float kShooterShare = 450;
constexpr float kBesideShare = 0.5f;  // shots slantwise from a row beside, as a shooter's share

using Role = AutoPlayer::Role;

bool Shelled(const GameObject* plant) { return plant && plant->GetComponent<game::PumpkinGrow>(); }

}  // namespace

bool AutoPlayer::DigProducerBehind(int row) {
  GameObject* slot = nullptr;
  for (GameObject* go : Engine::Current().objects()) {
    if (Live(go) && go->GetComponent<game::Shovel>()) slot = go;
  }
  if (!slot || Covered(slot->transform().position())) return false;
  for (int col = StageMap::COL_MAX - 1; col >= 0; --col) {
    const Vec3 cell = StageMap::GetPlantPos(row, col);
    if (cell.x + 0.4f >= nearestZombie_[row]) continue;  // only cells behind the zombie
    if (!PlantAt(row, col)) return false;                // a free cell: plant there instead
    if (TraitsOfPlant(PlantAt(row, col)).role != Role::Producer) continue;
    // A cell under a button cannot be pressed: lifting the shovel for it would only loop.
    if (Covered(cell)) continue;
    Press(slot->transform().position());
    pendingRow_ = row;  // the cell press digs it up
    pendingCol_ = col;
    return true;
  }
  return false;
}

bool AutoPlayer::PlantCard(const CardView* card, int row, int col) {
  if (!card || col < 0 || sun_ - card->price < reserve_) return false;
  return TakeCardTo(*card, row, col);
}

// Never right under the front zombie; the back two columns are the producers'. A short-reach
// shooter stands near the front, just behind the row's wall.
int AutoPlayer::ShooterCol(int row, const Traits& shooter) const {
  const int behind = std::min(6, static_cast<int>((nearestZombie_[row] + 1.5f) / 0.8f) - 1);
  if (shooter.shortReach) {
    const int wall = rows_[row].wallCol;
    for (int c = std::min(behind, wall >= 2 ? wall - 1 : 5); c >= 2; --c) {
      if (!PlantAt(row, c)) return c;
    }
  } else {
    for (int c = 2; c <= behind; ++c) {
      if (!PlantAt(row, c)) return c;
      // The spikes lie ahead of the shooters, where the zombies stop to bite, and a torchwood
      // stands at the head of their line.
      const Prefab* plant = Prefab::Load(PlantAt(row, c)->name);
      if (sight::Stabs(plant) || sight::Burns(plant)) break;
    }
  }
  return PlantAt(row, 1) ? -1 : 1;
}

bool AutoPlayer::PlantShooter(int row, bool hurry) {
  const CardView* card = PickShooter(row, hurry);
  if (!card) return false;
  const int at = CoverRow(row, card->traits);
  return PlantCard(card, at, ShooterCol(at, card->traits));
}

bool AutoPlayer::PlantProducer() {
  for (int col = 0; col < 2; ++col) {
    for (int row : kRowOrder) {
      if (!PlantAt(row, col)) return PlantCard(Best(Role::Producer), row, col);
    }
  }
  return false;
}

float AutoPlayer::Lack(int row) const {
  return threat_[row] / kShooterShare - static_cast<float>(rows_[row].shooters) -
         kBesideShare * static_cast<float>(rows_[row].beside);
}

int AutoPlayer::Need(int row) const {
  if (threat_[row] <= 0) return 0;
  return std::min(5, std::max(1, static_cast<int>(std::ceil(threat_[row] / kShooterShare))));
}

// A zombie on the lawn in a row with nothing to shoot it.
bool AutoPlayer::DefendOpenRows() {
  int cheapestShooter = 0;
  for (const CardView& c : bar_) {
    if (c.traits.role == Role::Shooter && c.traits.upgrades.empty() &&
        (!cheapestShooter || c.price < cheapestShooter))
      cheapestShooter = c.price;
  }
  for (int row : kRowOrder) {
    const RowView& v = rows_[row];
    if (!zombiesInRow_[row] || nearestZombie_[row] >= kLawnEdge || v.shooters > v.hiding) continue;
    if (PlantShooter(row, true)) return true;
    // No room behind the zombie: dig up a sun producer there to make room for a shooter.
    if (Best(Role::Shooter) && nearestZombie_[row] > 0.5f && DigProducerBehind(row)) return true;
    // No shooter to hand: a wall stalls the zombie until one is.
    int col = std::min(4, static_cast<int>((nearestZombie_[row] + 1.0f) / 0.8f));
    if (rows_[row].wallCol < 0 && col >= 1 && !PlantAt(row, col) &&
        PlantCard(BestWall(false), row, col))
      return true;
    reserve_ = cheapestShooter;
  }
  return false;
}

// A card that costs nothing is played whenever it is ready, in the row that lacks fire most.
bool AutoPlayer::PlantFreeShooter() {
  const CardView* card = nullptr;
  for (const CardView& c : bar_) {
    if (c.price == 0 && c.usable && c.traits.role == Role::Shooter && c.traits.upgrades.empty())
      card = &c;
  }
  if (!card) return false;
  int best = -1;
  float bestLack = 0;
  for (int row : kRowOrder) {
    if (!rowSeen_[row]) continue;
    const float lack = Lack(row);
    if (lack <= 0 && rows_[row].shooters >= 3) continue;
    if (best < 0 || lack > bestLack) best = row, bestLack = lack;
  }
  return best >= 0 && PlantCard(card, best, ShooterCol(best, card->traits));
}

// A pole-vaulter clears the first plant it meets: that one should be a tall wall, or else
// something cheap in front of the row's defence, so that it lands before the wall.
bool AutoPlayer::MeetVaulters() {
  for (int row : kRowOrder) {
    const float vx = nearestVaulter_[row];
    if (vx >= kLawnEdge + 2) continue;
    int first = -1;  // the front plant it has not passed yet
    for (int c = 0; c < kCols; ++c) {
      if (PlantAt(row, c) && StageMap::GetPlantPos(row, c).x < vx) first = c;
    }
    // Nothing to vault: the row gets its shooter first. A plant far forward is a decoy already.
    if (first < 0 || first > 5) continue;
    const GameObject* inner = Inside(PlantAt(row, first));
    if (inner && TraitsOfPlant(inner).tall) continue;
    const int col = first + 1;
    // It decides on the plant within its reach: the new one must be the first it meets.
    if (col >= kCols || vx - StageMap::GetPlantPos(row, col).x < 1.0f) continue;
    if (PlantCard(BestWall(true), row, col)) return true;
    const CardView* cheapest = nullptr;
    for (const CardView& c : bar_) {
      if (c.usable && c.traits.upgrades.empty() && c.traits.role != Role::Shell && c.price <= 50 &&
          (!cheapest || c.price < cheapest->price))
        cheapest = &c;
    }
    if (PlantCard(cheapest, row, col)) return true;
  }
  return false;
}

// Once a pole-vaulter has been seen, every defended row gets a tall wall in front, as sun allows.
bool AutoPlayer::WallForVaulters() {
  if (!vaultersSeen_) return false;
  const CardView* tall = BestWall(true);
  if (!tall) return false;
  for (int row : kRowOrder) {
    const RowView& v = rows_[row];
    if (!v.shooters || (v.wallCol == v.frontPlant && v.tallWall)) continue;
    const int col = std::max(v.frontPlant + 1, 4);
    if (col >= kCols - 1 || StageMap::GetPlantPos(row, col).x + 0.9f > nearestZombie_[row])
      continue;
    if (PlantCard(tall, row, col)) return true;
  }
  return false;
}

// A shell over the front shooter of a row whose zombies come close, before they bite it.
bool AutoPlayer::ShieldFrontShooters() {
  const CardView* shell = Best(Role::Shell);
  if (!shell) return false;
  for (int row : kRowOrder) {
    const RowView& v = rows_[row];
    if (v.frontShooter < 0 || v.wallCol > v.frontShooter) continue;
    if (Shelled(PlantAt(row, v.frontShooter))) continue;
    const float gap = nearestZombie_[row] - StageMap::GetPlantPos(row, v.frontShooter).x;
    if (gap > 0.9f && gap < 2.5f && PlantCard(shell, row, v.frontShooter)) return true;
  }
  return false;
}

// A wall in front of a defended row whose zombies come close.
bool AutoPlayer::WallCloseRows() {
  for (int row : kRowOrder) {
    const RowView& v = rows_[row];
    if (!zombiesInRow_[row] || v.wallCol >= 0 || nearestZombie_[row] > 3.5f) continue;
    // An undefended row only gets a wall to stall a zombie that is nearly through.
    if (!v.shooters && nearestZombie_[row] > 1.5f) continue;
    int col = std::max(v.frontShooter + 1, 3);
    if (StageMap::GetPlantPos(row, col).x + 0.2f < nearestZombie_[row] && !PlantAt(row, col) &&
        PlantCard(BestWall(false), row, col))
      return true;
  }
  return false;
}

// An upgrade goes onto its plant in the busiest row, the front one first, once the sun
// producers stand and some sun is left over.
bool AutoPlayer::Upgrade() {
  if (producers_ < 4) return false;
  for (const CardView& card : bar_) {
    if (card.traits.upgrades.empty() || !card.usable || sun_ - card.price < 50) continue;
    int bestRow = -1, bestCol = -1;
    for (int row : kRowOrder) {
      for (int c = kCols - 1; c >= 0; --c) {
        const GameObject* plant = Inside(PlantAt(row, c));
        if (!plant || !plant->CompareTag(card.traits.upgrades)) continue;
        if (bestRow < 0 || threat_[row] > threat_[bestRow]) bestRow = row, bestCol = c;
        break;
      }
    }
    if (bestRow >= 0 && PlantCard(&card, bestRow, bestCol)) return true;
  }
  return false;
}

bool AutoPlayer::Plant() {
  if (WakeSleepers() || PlantInstant()) return true;
  LookAtLawn();
  reserve_ = 0;
  if (DefendOpenRows() || MeetVaulters() || PlantSplitPea()) return true;
  if (producers_ < 3 && PlantProducer()) return true;
  if (PlantFreeShooter()) return true;
  if (PlantHypno() || PlantGarlic()) return true;
  // A row whose zombies come close with too little fire.
  bool danger = false;
  for (int row : kRowOrder) {
    if (nearestZombie_[row] < 2.5f && rows_[row].shooters < Need(row)) {
      danger = true;
      if (PlantShooter(row, true)) return true;
    }
  }
  if (PlantSpikes() || PlantTorchwood()) return true;
  // While the zombies are far, sun first.
  if (!danger && producers_ < 6 && PlantProducer()) return true;
  if (!danger && UpgradeProducers()) return true;
  if (WallForVaulters() || UpgradeShooters()) return true;
  // Where the crowd is, more fire.
  for (int row : kRowOrder) {
    if (rows_[row].shooters < Need(row) && PlantShooter(row, false)) return true;
  }
  if (producers_ < kMostProducers + (skySunSeen_ ? 0 : 2) && PlantProducer()) return true;
  if (ShieldFrontShooters() || WallCloseRows() || Upgrade()) return true;
  // Every row a zombie has walked gets two shooters, then four, as sun allows.
  for (int row : kRowOrder) {
    if (rowSeen_[row] && rows_[row].shooters < 2 && PlantShooter(row, false)) return true;
  }
  if (sun_ >= 250) {
    for (int row : kRowOrder) {
      if (rowSeen_[row] && rows_[row].shooters < 4 && PlantShooter(row, false)) return true;
    }
  }
  return false;
}

}  // namespace app
