/*
 * Makes the plant first and asks afterwards: the new object's own PlantGrow decides whether it
 * enters the lawn, and a refused one is logged and destroyed.
 */
#include "cards/pre_planted.h"

#include "cards/plant_grow.h"
#include "core/stage_map.h"
#include "platform/core/log.h"

namespace game {

LG_REGISTER_COMPONENT(PrePlanted);

void PrePlanted::Describe(TypeBuilder& t) {
  t.field("plant", &PrePlanted::plant);
  t.field("row", &PrePlanted::row);
  t.field("col", &PrePlanted::col);
}

Sequence PrePlanted::PlantWhenReady() {
  co_await NextFrame();
  if (!plant) co_return;
  GameObject* go = Instantiate(plant, StageMap::GetPlantPos(row, col));
  auto* grow = go ? go->GetComponent<PlantGrow>() : nullptr;
  // canGrowInMap is virtual, so a plant with its own placement rules applies them here; grow does
  // not repeat the test.
  if (grow && grow->canGrowInMap(row, col)) {
    grow->grow(row, col);
    co_return;
  }
  Log::Write("PrePlanted: " + plant->name + " cannot grow at row " + std::to_string(row) +
             ", column " + std::to_string(col));
  if (go) Destroy(go);
}

}  // namespace game
