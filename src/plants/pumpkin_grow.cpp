#include "plants/pumpkin_grow.h"

namespace game {

LG_REGISTER_COMPONENT(PumpkinGrow);

void PumpkinGrow::Describe(TypeBuilder& t) {
  PlantGrow::Describe(t);
  t.field("innerPlant", &PumpkinGrow::innerPlant);
}

}  // namespace game
