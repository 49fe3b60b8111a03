#include "cards/plant_grow.h"

#include "core/stage_map.h"
#include "plants/plant_healthy.h"
#include "plants/sprite_display.h"

namespace game {

LG_REGISTER_COMPONENT(PlantGrow);

void PlantGrow::Describe(TypeBuilder& t) {
  t.field("row", &PlantGrow::row);
  t.field("col", &PlantGrow::col);
  t.field("price", &PlantGrow::price);
  t.method("Sell", &PlantGrow::Sell);
}

void PlantGrow::Awake() { model = &GameModel::GetInstance(); }

bool PlantGrow::OnGrid(int _row, int _col) {
  return _row >= 0 && _row < StageMap::ROW_MAX && _col >= 0 && _col < StageMap::COL_MAX;
}

bool PlantGrow::canGrowInMap(int _row, int _col) {
  return OnGrid(_row, _col) && !model->map[_row][_col];
}

void PlantGrow::grow(int _row, int _col) {
  row = _row;
  col = _col;
  // Callers test canGrowInMap first; a cell off the grid is never written.
  if (OnGrid(row, col)) model->map[row][col] = &gameObject();
  transform().SetPosition(StageMap::GetPlantPos(row, col));
  if (auto* display = GetComponent<SpriteDisplay>()) display->SetOrderByRow(row);
  gameObject().SendMessage("AfterGrow");
}

void PlantGrow::Sell() {
  if (auto* healthy = GetComponent<PlantHealthy>()) healthy->Die();
}

}  // namespace game
