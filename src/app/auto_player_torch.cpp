// The scripted player's torchwood: it stands in a row's shooter line, just ahead of the front
// shooter, so the peas of every peashooter behind it fly through its flame; in the busiest row
// with two pea shooters or more, one to a row. A person sees the peas the plants spit.
#include "app/auto_player.h"
#include "app/auto_player_cards.h"
#include "app/auto_player_sight.h"
#include "cards/card.h"
#include "core/stage_map.h"

namespace app {

using namespace lg;
using game::StageMap;

namespace sight {

bool Burns(const Prefab* plant) { return HasComponent(plant, "Torchwood"); }

// Its shots are plain peas, which a torchwood turns to fire.
bool SpitsPeas(const Prefab* plant) {
  if (!plant || !plant->root.contains("components")) return false;
  const Json& comps = plant->root["components"];
  if (!comps.is_array()) return false;
  for (const Json& c : comps) {
    if (c.value("bullet", "") == "pea_bullet") return true;
    if (!c.contains("bullets") || !c["bullets"].is_array()) continue;
    for (const Json& b : c["bullets"]) {
      if (b.is_string() && b.get<std::string>() == "pea_bullet") return true;
    }
  }
  return false;
}

}  // namespace sight

namespace {

constexpr int kRowOrder[sight::kRows] = {2, 1, 3, 0, 4};  // middle rows first

const Prefab* PrefabAt(int row, int col) {
  const GameObject* plant = sight::Inside(sight::PlantAt(row, col));
  return plant ? Prefab::Load(plant->name) : nullptr;
}

}  // namespace

bool AutoPlayer::PlantTorchwood() {
  const CardView* torch = nullptr;
  for (const CardView& c : bar_) {
    const auto* seed = c.go->GetComponent<game::Card>();
    if (c.usable && seed && sight::Burns(seed->plant)) torch = &c;
  }
  if (!torch) return false;
  int bestRow = -1;
  for (int row : kRowOrder) {
    const RowView& v = rows_[row];
    if (!rowSeen_[row] || v.frontShooter < 0 || v.frontShooter + 1 >= sight::kCols - 1) continue;
    int peas = 0;
    bool burning = false;
    for (int c = 0; c <= v.frontShooter; ++c) {
      const Prefab* plant = PrefabAt(row, c);
      peas += sight::SpitsPeas(plant);
      burning = burning || sight::Burns(plant);
    }
    const int col = v.frontShooter + 1;
    if (burning || peas < 2 || sight::PlantAt(row, col)) continue;
    // Not where a zombie already bites.
    if (StageMap::GetPlantPos(row, col).x + 0.9f > nearestZombie_[row]) continue;
    if (bestRow < 0 || threat_[row] > threat_[bestRow]) bestRow = row;
  }
  return bestRow >= 0 && PlantCard(torch, bestRow, rows_[bestRow].frontShooter + 1);
}

}  // namespace app
