// Upgrade plants: planted only onto a plant whose template carries a given tag, alone or inside
// a pumpkin, and replacing it there. UpgradePlantGrow names the tag in `targetPlantTag`;
// GatlingPeaGrow always upgrades the "Repeater". The replaced plant is removed directly, not
// through its PlantHealthy (a hypno-shroom replaced this way strikes nothing).
#pragma once

#include <string>

#include "cards/plant_grow.h"

namespace game {
using namespace lg;

class UpgradePlantGrow : public PlantGrow {
  LG_COMPONENT(UpgradePlantGrow)
 public:
  static void Describe(TypeBuilder& t);

  std::string targetPlantTag;  // the tag of the plant this one upgrades

  // Only over a plant tagged targetPlantTag, or a pumpkin holding one.
  bool canGrowInMap(int row, int col) override;
  void grow(int _row, int _col) override;

  // The shared rules of every upgrade plant, with the tag it looks for.
  static bool CanUpgrade(const GameModel& model, int row, int col, const std::string& tag);
  // Replaces the plant in the cell (or inside its pumpkin) with `plant`.
  static void Replace(GameModel& model, int row, int col, GameObject& plant);
};

class GatlingPeaGrow : public PlantGrow {
  LG_COMPONENT(GatlingPeaGrow)
 public:
  static void Describe(TypeBuilder& t);

  bool canGrowInMap(int row, int col) override;
  void grow(int _row, int _col) override;
};

}  // namespace game
