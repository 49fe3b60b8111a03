/*
 * Lets a plant be placed only on top of the plant it upgrades, which it then replaces. CanUpgrade
 * and Replace are shared by both classes here: one takes the required tag from a field, the other
 * from a constant. Both look inside a pumpkin shell, so a covered plant can be upgraded too.
 */
#include "plants/upgrade_plant_grow.h"

#include "plants/pumpkin_grow.h"

namespace game {

LG_REGISTER_COMPONENT(UpgradePlantGrow);
LG_REGISTER_COMPONENT(GatlingPeaGrow);

namespace {
const std::string kRepeater = "Repeater";
}  // namespace

bool UpgradePlantGrow::CanUpgrade(const GameModel& model, int row, int col,
                                  const std::string& tag) {
  // An unset tag allows no upgrade at all, rather than matching plants without a tag.
  if (!OnGrid(row, col) || tag.empty()) return false;
  GameObject* there = model.map[row][col].get();
  if (!there) return false;
  if (there->tag == tag) return true;
  auto* pumpkin = there->GetComponent<PumpkinGrow>();
  GameObject* inner = pumpkin ? pumpkin->innerPlant.get() : nullptr;
  return inner && inner->tag == tag;
}

void UpgradePlantGrow::Replace(GameModel& model, int row, int col, GameObject& plant) {
  if (!OnGrid(row, col)) return;
  Ref<GameObject>& cell = model.map[row][col];
  GameObject* there = cell.get();
  // The shell keeps the cell and only its inner plant changes, so the upgraded plant stays
  // covered.
  if (auto* pumpkin = there ? there->GetComponent<PumpkinGrow>() : nullptr) {
    if (GameObject* inner = pumpkin->innerPlant.get()) Destroy(inner);
    pumpkin->innerPlant = &plant;
    return;
  }
  if (there) Destroy(there);
  cell = &plant;
}

void UpgradePlantGrow::Describe(TypeBuilder& t) {
  PlantGrow::Describe(t);
  t.field("targetPlantTag", &UpgradePlantGrow::targetPlantTag);
}

bool UpgradePlantGrow::canGrowInMap(int _row, int _col) {
  return CanUpgrade(*model, _row, _col, targetPlantTag);
}

void UpgradePlantGrow::grow(int _row, int _col) {
  row = _row;
  col = _col;
  // The grid is updated before Settle runs, using the row and col stored just above.
  Replace(*model, row, col, gameObject());
  Settle();
}

void GatlingPeaGrow::Describe(TypeBuilder& t) { PlantGrow::Describe(t); }

bool GatlingPeaGrow::canGrowInMap(int _row, int _col) {
  return UpgradePlantGrow::CanUpgrade(*model, _row, _col, kRepeater);
}

void GatlingPeaGrow::grow(int _row, int _col) {
  row = _row;
  col = _col;
  UpgradePlantGrow::Replace(*model, row, col, gameObject());
  Settle();
}

}  // namespace game
