// Lawn geometry: 5 rows from the top, 9 columns from the house; cells 0.8 wide and 1 high.
#pragma once

#include "platform/core/math.h"

namespace game {
using namespace lg;

class StageMap {
 public:
  static constexpr int ROW_MAX = 5;
  static constexpr int COL_MAX = 9;
  static constexpr float GRID_TOP = 2.3f;
  static constexpr float GRID_LEFT = -2.0f;
  static constexpr float GRID_BOTTOM = -2.6f;  // the accepted area ends 0.1 above row 4's edge
  static constexpr float GRID_RIGHT = 5.2f;
  static constexpr float GRID_WIDTH = 0.8f;
  static constexpr float GRID_HEIGHT = 1.0f;
  // The HUD band starts here: the stage camera shows it above the tallest top-row zombie, and
  // its shelf covers whatever rises higher (a vaulting pole-vaulter, falling sun).
  static constexpr float HUD_BOTTOM = 3.15f;
  static constexpr float HUD_TOP = 3.75f;

  // Where a plant of that cell stands: 0.1 right of and 0.2 below the cell centre.
  static Vec3 GetPlantPos(int row, int col);
  // A new zombie's start: 1 to 2 units right of the lawn, at its row's plant height.
  static Vec3 GetZombiePos(int row);
  // All four borders included; z ignored.
  static bool IsPointInMap(Vec3 point);
  // floor((x + 2) / 0.8) and floor(2.3 - y), unclamped. A point on the right border
  // (x = 5.2) gives column 9; callers use GetCell, which keeps such points off the grid.
  static void GetRowAndCol(Vec3 point, int& row, int& col);
  // IsPointInMap and GetRowAndCol together, false for points that fall outside the 5 x 9 grid.
  static bool GetCell(Vec3 point, int& row, int& col);
};

}  // namespace game
