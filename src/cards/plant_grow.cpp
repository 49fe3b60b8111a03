#include "cards/plant_grow.h"

#include "core/stage_map.h"
#include "plants/plant_healthy.h"
#include "plants/plant_sprite_display.h"
#include "plants/pumpkin_grow.h"

namespace game {

LG_REGISTER_COMPONENT(PlantGrow);

void PlantGrow::Describe(TypeBuilder& t) {
  t.field("soil", &PlantGrow::soil);
  t.field("row", &PlantGrow::row);
  t.field("col", &PlantGrow::col);
  t.field("price", &PlantGrow::price);
  t.method("Sell", &PlantGrow::Sell);
}

void PlantGrow::Awake() {
  model = &GameModel::GetInstance();
  if (GameObject* s = transform().Find("shadow")) {
    shadow = s;
    s->SetActive(false);
  }
  display = GetComponent<PlantSpriteDisplay>();
}

bool PlantGrow::OnGrid(int _row, int _col) {
  return _row >= 0 && _row < StageMap::ROW_MAX && _col >= 0 && _col < StageMap::COL_MAX;
}

bool PlantGrow::canGrowInMap(int _row, int _col) {
  if (!OnGrid(_row, _col)) return false;
  GameObject* there = model->map[_row][_col].get();
  if (!there) return true;
  // A pumpkin takes one plant; a second one would silently push the first out of it.
  auto* pumpkin = there->GetComponent<PumpkinGrow>();
  // True for a pumpkin with nothing inside; any other occupant, or a filled pumpkin, refuses the
  // plant.
  return pumpkin && !pumpkin->innerPlant;
}

void PlantGrow::grow(int _row, int _col) {
  row = _row;
  col = _col;
  // Callers test canGrowInMap first; a cell off the grid is never written.
  if (OnGrid(row, col)) {
    Ref<GameObject>& cell = model->map[row][col];
    GameObject* there = cell.get();
    auto* pumpkin = there ? there->GetComponent<PumpkinGrow>() : nullptr;
    if (pumpkin) {
      // The pumpkin stays the map's entry for the cell and holds the plant, so code reading the
      // map must look inside it to find the plant.
      pumpkin->innerPlant = &gameObject();
    } else {
      cell = &gameObject();
    }
  }
  Settle();
}

void PlantGrow::Settle() {
  transform().SetPosition(StageMap::GetPlantPos(row, col));
  if (PlantSpriteDisplay* d = display.get()) d->SetOrderByRow(row);
  if (GameObject* s = shadow.get()) s->SetActive(true);
  if (soil) Destroy(Instantiate(soil, transform().position()), SOIL_TIME);
  // Sent last, so receivers find the plant already in position, with its row order set and its
  // shadow shown.
  gameObject().SendMessage("AfterGrow");
}

// The cast drops the fraction: a price of 99 gives 59.4, so 59 sun comes back.
int PlantGrow::Refund(int price) { return static_cast<int>(static_cast<double>(price) * 0.6); }

void PlantGrow::Sell() {
  model->sun += Refund(price);
  if (auto* healthy = GetComponent<PlantHealthy>()) {
    healthy->Die();
    return;
  }
  // A plant with no health of its own (one lying flat) has no death to go through: dug up, it
  // leaves its cell and goes.
  if (row >= 0 && col >= 0) {
    Ref<GameObject>& cell = model->map[static_cast<size_t>(row)][static_cast<size_t>(col)];
    if (cell.get() == &gameObject()) cell = nullptr;
  }
  Destroy(&gameObject());
}

}  // namespace game
