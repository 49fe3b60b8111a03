/*
 * Turns cells into world positions and points back into cells by fixed arithmetic, keeping no
 * state.
 */
#include "core/stage_map.h"

#include <cmath>

#include "platform/core/random.h"

namespace game {

Vec3 StageMap::GetPlantPos(int row, int col) {
  return {static_cast<float>(col) * 0.8f - 1.5f, 1.6f - static_cast<float>(row), 0};
}

Vec3 StageMap::GetZombiePos(int row) {
  return {5.2f + Random::Range(1.0f, 2.0f), 1.6f - static_cast<float>(row), 0};
}

bool StageMap::IsPointInMap(Vec3 p) {
  return GRID_LEFT <= p.x && p.x <= GRID_RIGHT && GRID_BOTTOM <= p.y && p.y <= GRID_TOP;
}

void StageMap::GetRowAndCol(Vec3 p, int& row, int& col) {
  // Floor rather than a bare cast: x = -2.1 gives -0.125, which becomes -1 and not column 0.
  col = static_cast<int>(std::floor((p.x + 2.0f) / 0.8f));
  row = static_cast<int>(std::floor(2.3f - p.y));
}

bool StageMap::GetCell(Vec3 p, int& row, int& col) {
  if (!IsPointInMap(p)) return false;
  GetRowAndCol(p, row, col);
  // By now row and col are written, even if the result is false.
  return row >= 0 && row < ROW_MAX && col >= 0 && col < COL_MAX;
}

}  // namespace game
