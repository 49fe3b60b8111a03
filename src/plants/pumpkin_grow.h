// The pumpkin shell's placement: a pumpkin holds the plant set into its cell, and the cell
// keeps the pumpkin. Only what ordinary plants need to know of it lives here so far: whether
// it already holds a plant.
#pragma once

#include "cards/plant_grow.h"

namespace game {
using namespace lg;

class PumpkinGrow : public PlantGrow {
  LG_COMPONENT(PumpkinGrow)
 public:
  static void Describe(TypeBuilder& t);

  Ref<GameObject> innerPlant;  // the plant inside; empty while the shell is bare
};

}  // namespace game
