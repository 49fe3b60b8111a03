// The scripted player's plants that act once, and the chomper: each where it pays, judged
// from what the screen shows (where the zombies walk and how tough they look, the plants on
// the lawn, the cards and their greyed looks).
#include "app/auto_player.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "app/auto_player_sight.h"
#include "cards/card.h"
#include "core/game_model.h"
#include "core/stage_map.h"
#include "plants/plant_sleep.h"
#include "projectiles/lawn_mower.h"

namespace app {

using namespace lg;
using game::StageMap;
using sight::Covered;
using sight::PlantAt;

namespace {

constexpr int kRows = StageMap::ROW_MAX;
constexpr int kCols = StageMap::COL_MAX;
constexpr float kOnLawn = 5.4f;       // a zombie left of this can be reached from the lawn
constexpr float kLead = 0.3f;         // how far a walking zombie gets while a fuse burns
constexpr float kCherryReach = 1.2f;  // a little inside the cherry bomb's blast
constexpr float kSquashReach = 0.7f;  // a little inside the squash's jump
constexpr float kMineWalk = 3.0f;     // what a zombie walks while a mine arms, and some
constexpr float kTough = 640;         // a cone or more

enum class Act { None, Cherry, Jalapeno, Doom, Ice, Squash, Chomper, Mine, Count };

Act ActOf(const Prefab* plant) {
  if (!plant || !plant->root.contains("components")) return Act::None;
  const Json& comps = plant->root["components"];
  if (!comps.is_array()) return Act::None;
  for (const Json& c : comps) {
    const std::string type = c.value("type", "");
    if (type == "CherryBomb") return Act::Cherry;
    if (type == "Jalapeno") return Act::Jalapeno;
    if (type == "DoomShroom") return Act::Doom;
    if (type == "IceShroom") return Act::Ice;
    if (type == "Squash") return Act::Squash;
    if (type == "Chomper") return Act::Chomper;
    if (type == "PotatoMine") return Act::Mine;
  }
  return Act::None;
}

Act ActAt(int row, int col) {
  const GameObject* go = PlantAt(row, col);
  return go ? ActOf(Prefab::Load(go->name)) : Act::None;
}

float CellX(int col) { return StageMap::GetPlantPos(0, col).x; }

// The doom- and ice-shroom sleep on a day lawn: no use without a coffee bean.
bool Sleeps(Act a) {
  return (a == Act::Doom || a == Act::Ice) && game::GameModel::GetInstance().inDay;
}

}  // namespace

int AutoPlayer::InstantPickRank(const Prefab* plant, bool woken) {
  const Act act = ActOf(plant);
  if (Sleeps(act) && !woken) return 9;
  // The lawn-wide blasts first, then the cheap crushers, the row's flame, the eater.
  switch (act) {
    case Act::Doom:
      return 0;
    case Act::Cherry:
      return 1;
    case Act::Ice:
      return 2;
    case Act::Squash:
      return 3;
    case Act::Mine:
      return 4;
    case Act::Jalapeno:
      return 5;
    case Act::Chomper:
      return 6;
    default:
      return 7;
  }
}

bool AutoPlayer::TakeCardTo(const CardView& card, int row, int col) {
  if (col < 0 || col >= kCols) return false;
  if (Covered(card.go->transform().position()) || Covered(StageMap::GetPlantPos(row, col)))
    return false;
  Press(card.go->transform().position());
  pendingRow_ = row;
  pendingCol_ = col;
  return true;
}

bool AutoPlayer::PlantInstant() {
  // The bar's instant cards: those to hand, and those only short of sun.
  // By day a mushroom needs a coffee bean after it, and the sun for both.
  const int wake = WakePrice();
  std::array<const CardView*, static_cast<size_t>(Act::Count)> card{}, waiting{};
  std::array<int, static_cast<size_t>(Act::Count)> cost{};
  for (const CardView& c : bar_) {
    if (c.traits.role != Role::Instant) continue;
    const auto* seed = c.go->GetComponent<game::Card>();
    const auto a = static_cast<size_t>(ActOf(seed ? seed->plant : nullptr));
    const int bean = Sleeps(static_cast<Act>(a)) ? wake : 0;
    if (bean < 0) continue;
    cost[a] = c.price + bean;
    if (c.usable && sun_ >= cost[a]) card[a] = &c;
    if (!card[a] && !c.cooling) waiting[a] = &c;
  }
  auto usable = [&](Act a) { return card[static_cast<size_t>(a)]; };
  // Sun is kept back for a blast that a crowd calls for once its card is nearly paid.
  auto saveFor = [&](Act a) {
    const CardView* c = waiting[static_cast<size_t>(a)];
    return c && sun_ + 100 >= cost[static_cast<size_t>(a)];
  };
  auto take = [&](Act a, int row, int col) {
    const CardView* c = usable(a);
    return c && TakeCardTo(*c, row, col);
  };

  std::array<int, kRows> count{};
  std::array<float, kRows> hp{};
  int lawnCount = 0;
  float lawnHp = 0;
  for (const ZombieView& z : zombies_) {
    if (z.x > kOnLawn) continue;
    ++count[z.row];
    hp[z.row] += z.hp;
    ++lawnCount;
    lawnHp += z.hp;
  }
  // The free cell of a row nearest to x, within reach of it.
  auto freeNear = [&](int row, float x, float reach) {
    int best = -1;
    for (int c = 0; c < kCols; ++c) {
      const float d = std::abs(CellX(c) - x);
      if (d <= reach && !PlantAt(row, c) && (best < 0 || d < std::abs(CellX(best) - x))) best = c;
    }
    return best;
  };
  // A free cell that nothing else wants: right of the defence, middle rows first.
  auto spareCell = [&](int& row, int& col) {
    for (int c = kCols - 1; c >= 0; --c) {
      for (int r : {2, 1, 3, 0, 4}) {
        if (!PlantAt(r, c)) {
          row = r;
          col = c;
          return true;
        }
      }
    }
    return false;
  };

  // A zombie that stands where it stood at the last look is eating (or frozen). Each zombie
  // is seen once a look, so its id finds it.
  std::sort(lastSeenAt_.begin(), lastSeenAt_.end(),
            [](const ZombieView& a, const ZombieView& b) { return a.id < b.id; });
  auto standing = [&](const ZombieView& z) {
    auto was = std::lower_bound(lastSeenAt_.begin(), lastSeenAt_.end(), z.id,
                                [](const ZombieView& v, uint64_t id) { return v.id < id; });
    return was != lastSeenAt_.end() && was->id == z.id && std::abs(was->x - z.x) < 0.005f;
  };
  std::vector<bool> eating(zombies_.size());
  for (size_t i = 0; i < zombies_.size(); ++i) eating[i] = standing(zombies_[i]);
  lastSeenAt_ = zombies_;

  // A fuse burns on the lawn: its blast is on the way; no second one on the same crowd. A
  // mushroom asleep with no bean on it stays where it is.
  bool fuse = false;
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kCols; ++c) {
      const Act a = ActAt(r, c);
      if (a != Act::Cherry && a != Act::Jalapeno && a != Act::Doom && a != Act::Ice) continue;
      const GameObject* plant = PlantAt(r, c);
      const auto* sleep = plant ? plant->GetComponent<game::PlantSleep>() : nullptr;
      fuse = fuse || !sleep || !sleep->TakesBean();
    }
  }
  // The rows whose mower still stands at the house.
  std::array<bool, kRows> mower{};
  for (GameObject* go : Engine::Current().objects()) {
    const auto* m = go->GetComponent<game::LawnMower>();
    if (m && sight::Live(go) && !m->started() && m->row >= 0 && m->row < kRows)
      mower[m->row] = true;
  }

  // A zombie nearly through, or eating its way in: crush it, burn its row, or mine it; with
  // no mower left in its row, anything that stops it.
  for (size_t i = 0; i < zombies_.size(); ++i) {
    const ZombieView& z = zombies_[i];
    const bool open = !mower[z.row] && z.x < 0.4f;
    const bool through = open || z.x < -0.8f ||
                         (z.x < 0.4f && (z.hp >= kTough || count[z.row] >= 2)) ||
                         (eating[i] && z.x < 2.5f);
    if (!through) continue;
    if (usable(Act::Squash) && take(Act::Squash, z.row, freeNear(z.row, z.x - kLead, kSquashReach)))
      return true;
    if (usable(Act::Jalapeno) && (hp[z.row] >= 500 || open) && !fuse) {
      int col = freeNear(z.row, z.x, 8);
      if (take(Act::Jalapeno, z.row, col)) return true;
    }
    // Under a zombie that eats a wall: armed before the wall is gone.
    if (eating[i] && usable(Act::Mine) && take(Act::Mine, z.row, freeNear(z.row, z.x, 0.45f)))
      return true;
    if (!open || fuse) continue;
    if (usable(Act::Cherry) && take(Act::Cherry, z.row, freeNear(z.row, z.x - kLead, 1.0f)))
      return true;
    int row = -1, col = -1;
    for (Act a : {Act::Doom, Act::Ice})
      if (usable(a) && spareCell(row, col) && take(a, row, col)) return true;
  }

  if (fuse) return false;

  int danger = 0;           // rows whose front zombie is well into the lawn
  bool crowdedRow = false;  // a pack well into one row
  for (int r = 0; r < kRows; ++r) {
    danger += nearestZombie_[r] < 1.5f && hp[r] >= 500;
    crowdedRow = crowdedRow || (nearestZombie_[r] < 2.5f && (count[r] >= 4 || hp[r] >= 2000));
  }

  // The whole lawn crowded, or a crowd pressing on several rows or deep in one: the
  // doom-shroom.
  if (lawnCount >= 9 || lawnHp >= 4500 || (lawnCount >= 6 && danger >= 2) ||
      (crowdedRow && !usable(Act::Jalapeno) && !usable(Act::Cherry))) {
    int row = -1, col = -1;
    if (usable(Act::Doom) && spareCell(row, col) && take(Act::Doom, row, col)) return true;
    if (saveFor(Act::Doom)) return true;
    // No doom to hand: a frost holds the crowd for the shooters.
    if (usable(Act::Ice) && spareCell(row, col) && take(Act::Ice, row, col)) return true;
  }

  // A crowd the cherry bomb's blast holds.
  if (usable(Act::Cherry) || saveFor(Act::Cherry)) {
    int bestRow = -1, bestCol = -1, bestCount = 0;
    float bestHp = 0;
    for (int r = 0; r < kRows; ++r) {
      for (int c = 0; c < kCols; ++c) {
        if (PlantAt(r, c)) continue;
        const Vec3 at = StageMap::GetPlantPos(r, c);
        int n = 0;
        float sum = 0;
        for (const ZombieView& z : zombies_) {
          const float dx = z.x - kLead - at.x, dy = z.y - at.y;
          if (dx * dx + dy * dy <= kCherryReach * kCherryReach) {
            ++n;
            sum += z.hp;
          }
        }
        if (sum > bestHp) {
          bestHp = sum;
          bestCount = n;
          bestRow = r;
          bestCol = c;
        }
      }
    }
    if (bestCount >= 4 || (bestCount >= 3 && bestHp >= 1100) || bestHp >= 2000) {
      if (usable(Act::Cherry)) return take(Act::Cherry, bestRow, bestCol);
      return true;  // saving for it
    }
  }

  // A row crowded from end to end: the jalapeno.
  if (usable(Act::Jalapeno)) {
    for (int r = 0; r < kRows; ++r) {
      if (nearestZombie_[r] > 4.0f) continue;
      if ((count[r] >= 4 || (count[r] >= 3 && hp[r] >= 1100) || hp[r] >= 2000) &&
          take(Act::Jalapeno, r, freeNear(r, nearestZombie_[r], 8)))
        return true;
    }
  }

  // Many rows in danger at once: the ice-shroom buys time for the shooters.
  if (usable(Act::Ice)) {
    int row = -1, col = -1;
    if ((danger >= 3 || lawnHp >= 5000) && spareCell(row, col) && take(Act::Ice, row, col))
      return true;
  }

  // A tough zombie close to the house: the squash.
  if (usable(Act::Squash)) {
    for (const ZombieView& z : zombies_) {
      if (z.hp < kTough || z.x > 2.0f) continue;
      if (take(Act::Squash, z.row, freeNear(z.row, z.x - kLead, kSquashReach))) return true;
    }
  }

  // A zombie walking in, the toughest first: a potato mine where it arrives once armed, one
  // to a row.
  if (usable(Act::Mine)) {
    std::vector<const ZombieView*> walking;
    for (const ZombieView& z : zombies_)
      if (z.x >= 3.0f) walking.push_back(&z);
    std::stable_sort(walking.begin(), walking.end(),
                     [](const ZombieView* a, const ZombieView* b) { return a->hp > b->hp; });
    enum class Mine { Unknown, Armed, None };
    std::array<Mine, kRows> mined{};  // each row looked at once, not once per zombie
    for (const ZombieView* zp : walking) {
      const ZombieView& z = *zp;
      Mine& m = mined[z.row];
      if (m == Mine::Unknown) {
        m = Mine::None;
        for (int c = 0; c < kCols && m == Mine::None; ++c)
          if (ActAt(z.row, c) == Act::Mine) m = Mine::Armed;
      }
      if (m == Mine::Armed) continue;
      for (int c = kCols - 1; c >= 2; --c) {
        if (CellX(c) <= z.x - kMineWalk && !PlantAt(z.row, c)) {
          if (take(Act::Mine, z.row, c)) return true;
          break;
        }
      }
    }
  }

  // A chomper in front of a defended row that tough zombies walk: it swallows them whole.
  if (usable(Act::Chomper) && sun_ >= 200) {
    for (int r = 0; r < kRows; ++r) {
      if (hp[r] < kTough) continue;
      // In front of the row's last shooter or wall; mines and blasts do not hold a line.
      int front = -1;
      bool chomper = false;
      for (int c = 0; c < kCols; ++c) {
        if (!PlantAt(r, c)) continue;
        const Act a = ActAt(r, c);
        if (a == Act::None) front = c;
        chomper = chomper || a == Act::Chomper;
      }
      const int col = front + 1;
      if (chomper || front < 1 || col > 6 || PlantAt(r, col) ||
          CellX(col) + 1.0f > nearestZombie_[r])
        continue;
      if (take(Act::Chomper, r, col)) return true;
    }
  }
  return false;
}

}  // namespace app
