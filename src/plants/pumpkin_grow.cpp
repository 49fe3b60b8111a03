/*
 * Places the shell in the grid and links it to the plant it covers. canGrowInMap judges the cell
 * without changing it, while grow rewrites it, so the check has to come first.
 */
#include "plants/pumpkin_grow.h"

#include "core/stage_map.h"
#include "plants/plant_healthy.h"
#include "plants/pumpkin_sprite_display.h"

namespace game {

LG_REGISTER_COMPONENT(PumpkinGrow);

void PumpkinGrow::Describe(TypeBuilder& t) {
  PlantGrow::Describe(t);
  t.field("innerPlant", &PumpkinGrow::innerPlant);
}

void PumpkinGrow::Awake() {
  model = &GameModel::GetInstance();
  pumpDisplay = GetComponent<PumpkinSpriteDisplay>();
}

bool PumpkinGrow::canGrowInMap(int _row, int _col) {
  if (!OnGrid(_row, _col)) return false;
  GameObject* there = model->map[_row][_col].get();
  if (!there) return true;
  // Only plants are covered: a crater holds its cell with no hit points to shield.
  return !there->GetComponent<PumpkinGrow>() && there->GetComponent<PlantHealthy>();
}

void PumpkinGrow::grow(int _row, int _col) {
  row = _row;
  col = _col;
  if (OnGrid(row, col)) {
    Ref<GameObject>& cell = model->map[row][col];
    // Read the occupant before the next line overwrites the cell; in the other order the shell
    // would record itself as its inner plant.
    innerPlant = cell.get();
    cell = &gameObject();
  }
  transform().SetPosition(StageMap::GetPlantPos(row, col));
  if (PumpkinSpriteDisplay* d = pumpDisplay.get()) d->SetOrderByRow(row);
}

}  // namespace game
