// The scripted player's garlic and hypno-shroom. The hypno-shroom goes in the path of a tough
// zombie, ahead of the row's plants: the zombie that eats it falls with it. The garlic goes in
// front of a row where zombies crowd beyond what its shooters hold, so that each one that
// bites it turns into a row beside, better defended, which first gets a shooter of its own.
#include <algorithm>

#include "app/auto_player.h"
#include "app/auto_player_cards.h"
#include "app/auto_player_sight.h"
#include "cards/card.h"
#include "core/stage_map.h"

namespace app {

using namespace lg;
using game::StageMap;
using sight::kCols;
using sight::kLawnEdge;
using sight::kRows;
using sight::PlantAt;

namespace {

constexpr float kTough = 640;   // a cone or more is worth a hypno-shroom
constexpr float kCrowd = 1.0f;  // a row lacking this many shooters' fire sends zombies aside
constexpr float kAhead = 0.9f;  // a plant goes in only this far clear of the front zombie
constexpr float kReach = 4.0f;  // nor long before the zombie comes: others may walk in first

bool HasComponent(const Prefab* plant, const char* type) {
  if (!plant || !plant->root.contains("components")) return false;
  const Json& comps = plant->root["components"];
  if (!comps.is_array()) return false;
  return std::any_of(comps.begin(), comps.end(),
                     [&](const Json& c) { return c.value("type", "") == type; });
}

bool Is(const GameObject* plant, const char* type) {
  return plant && HasComponent(Prefab::Load(plant->name), type);
}

float CellX(int col) { return StageMap::GetPlantPos(0, col).x; }

// The column of a row's rearmost shooter along the row, or -1.
int BackShooter(int row) {
  for (int c = 0; c < kCols; ++c) {
    const AutoPlayer::Traits t = sight::TraitsOfPlant(sight::Inside(PlantAt(row, c)));
    if (t.role == AutoPlayer::Role::Shooter && t.ahead) return c;
  }
  return -1;
}

}  // namespace

bool AutoPlayer::PlantHypno() {
  const CardView* card = nullptr;
  for (const CardView& c : bar_) {
    const auto* seed = c.go->GetComponent<game::Card>();
    if (c.usable && seed && HasComponent(seed->plant, "HypnoShroomHealthy")) card = &c;
  }
  if (!card) return false;
  // The toughest front zombie of a row, still walking up to the row's front plant.
  int bestRow = -1, bestCol = -1;
  float bestHp = 0;
  for (const ZombieView& z : zombies_) {
    if (z.hp < kTough || z.x > kLawnEdge || z.x > nearestZombie_[z.row] + 0.05f) continue;
    const int front = rows_[z.row].frontPlant;
    if (front >= 0 && Is(PlantAt(z.row, front), "HypnoShroomHealthy")) continue;
    const int col = std::max(front + 1, 2);
    if (col >= kCols || PlantAt(z.row, col) || CellX(col) + kAhead > z.x ||
        z.x - CellX(col) > kReach)
      continue;
    if (z.hp > bestHp) bestHp = z.hp, bestRow = z.row, bestCol = col;
  }
  return bestRow >= 0 && PlantCard(card, bestRow, bestCol);
}

bool AutoPlayer::PlantGarlic() {
  const CardView* card = nullptr;
  for (const CardView& c : bar_) {
    const auto* seed = c.go->GetComponent<game::Card>();
    if (c.usable && seed && HasComponent(seed->plant, "GarlicHealthy")) card = &c;
  }
  if (!card) return false;
  constexpr int kRowOrder[kRows] = {2, 1, 3, 0, 4};
  for (int row : kRowOrder) {
    if (zombiesInRow_[row] < 2 || nearestZombie_[row] > kLawnEdge || Lack(row) < kCrowd) continue;
    const int front = rows_[row].frontPlant;
    if (front >= 0 && Is(PlantAt(row, front), "GarlicHealthy")) continue;
    // Off the top or bottom row there is one way to go; from the others either, by chance.
    int col = std::max(front + 1, 3);
    bool ready = true;
    for (int n : {row - 1, row + 1}) {
      if (n < 0 || n >= kRows) continue;
      // A row beside with nothing to shoot gets its shooter before zombies are sent to it.
      if (rows_[n].shooters == 0) {
        if (PlantShooter(n, false)) return true;
        ready = false;
      }
      // Nor are they sent into a row as hard pressed.
      ready = ready && Lack(n) + kCrowd <= Lack(row);
      // A turned zombie lands beside the garlic: a shooter there must stand behind it.
      col = std::max(col, BackShooter(n) + 1);
    }
    if (!ready || col >= kCols - 1 || PlantAt(row, col) ||
        CellX(col) + kAhead > nearestZombie_[row])
      continue;
    if (PlantCard(card, row, col)) return true;
  }
  return false;
}

}  // namespace app
