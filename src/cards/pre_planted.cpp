#include "cards/pre_planted.h"

#include "cards/plant_grow.h"
#include "platform/log.h"

namespace game {

LG_REGISTER_COMPONENT(PrePlanted);

void PrePlanted::Describe(TypeBuilder& t) {
  t.field("row", &PrePlanted::row);
  t.field("col", &PrePlanted::col);
}

Sequence PrePlanted::PlantWhenReady() {
  co_await NextFrame();
  auto* grow = GetComponent<PlantGrow>();
  if (!grow) co_return;
  if (grow->canGrowInMap(row, col)) {
    grow->grow(row, col);
  } else {
    Log::Write("PrePlanted: " + gameObject().name + " cannot grow at row " + std::to_string(row) +
               ", column " + std::to_string(col));
  }
}

}  // namespace game
