// The pumpkin shell's placement: planted over a cell, bare or holding a plant, it takes the
// cell's place in the grid and keeps the plant it covers as its inner plant. A plant planted
// into the shell later becomes the inner plant too (PlantGrow::grow). Needs a
// PumpkinSpriteDisplay; the shell has no shadow, no soil effect and no "AfterGrow" behaviours.
#pragma once

#include "cards/plant_grow.h"

namespace game {
using namespace lg;

class PumpkinSpriteDisplay;

class PumpkinGrow : public PlantGrow {
  LG_COMPONENT(PumpkinGrow)
 public:
  static void Describe(TypeBuilder& t);

  Ref<GameObject> innerPlant;  // the plant inside; empty while the shell is bare

  // An empty cell of the grid or one holding a plant that is not a pumpkin.
  bool canGrowInMap(int row, int col) override;
  // Covers whatever the cell holds and takes the cell.
  void grow(int _row, int _col) override;

  void Awake() override;

 private:
  Ref<PumpkinSpriteDisplay> pumpDisplay;
};

}  // namespace game
