/*
 * Checks the arithmetic between lawn cells and world points, the pointer's way from screen to
 * lawn, and how the shared game model drops its objects. The StageMap tests go from cell to point
 * and back, then probe the borders and the spawn strip. Tests that need objects or frames create a
 * bare Engine instead of loading a stage. GameModel is one instance for the whole program, so a
 * test that changes it has to mind what Clear() leaves behind.
 */
#include <gtest/gtest.h>

#include "core/game_model.h"
#include "core/stage_map.h"
#include "core/utility.h"
#include "platform/core/log.h"
#include "platform/drawing/camera.h"
#include "platform/drawing/screen.h"
#include "platform/ui/input.h"

namespace game {
namespace {

TEST(StageMap, EveryCellsPlantPositionMapsBackToThatCell) {
  for (int row = 0; row < StageMap::ROW_MAX; ++row) {
    for (int col = 0; col < StageMap::COL_MAX; ++col) {
      Vec3 p = StageMap::GetPlantPos(row, col);
      EXPECT_EQ(p.z, 0);
      // Starting at -1 means outputs that were never written cannot pass for cell (0, 0).
      int r = -1, c = -1;
      ASSERT_TRUE(StageMap::GetCell(p, r, c));
      EXPECT_EQ(r, row);
      EXPECT_EQ(c, col);
    }
  }
  EXPECT_EQ(StageMap::GetPlantPos(0, 0), Vec3(-1.5f, 1.6f, 0));
  // Eight columns take x from -1.5 to 4.9, 0.8 each; four rows take y from 1.6 down to -2.4, 1
  // each.
  EXPECT_NEAR(StageMap::GetPlantPos(4, 8).x, 4.9f, 1e-5);
  EXPECT_NEAR(StageMap::GetPlantPos(4, 8).y, -2.4f, 1e-5);
}

TEST(StageMap, BordersAreInsideAndTheRightBorderStaysOffTheGrid) {
  struct Case {
    Vec3 p;
    bool inMap;
    bool onGrid;
  };
  // Columns count from x = -2: 5.2 gives 7.2 / 0.8 = 9, one past the last column, while 5.19 still
  // falls in column 8. The z of 7 shows that depth is ignored.
  const Case cases[] = {
      {{-2, 2.3f, 0}, true, true},     {{5.2f, -2.6f, 0}, true, false},
      {{-2.01f, 0, 0}, false, false},  {{0, 2.31f, 0}, false, false},
      {{5.19f, -2.6f, 7}, true, true}, {{0, -2.61f, 0}, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StageMap::IsPointInMap(c.p), c.inMap) << c.p.x << "," << c.p.y;
    int row, col;
    EXPECT_EQ(StageMap::GetCell(c.p, row, col), c.onGrid) << c.p.x << "," << c.p.y;
  }
  int row, col;
  StageMap::GetRowAndCol({5.2f, 0, 0}, row, col);
  EXPECT_EQ(col, 9);  // the raw conversion does not clamp
}

TEST(StageMap, ZombiesStartOneToTwoUnitsRightOfTheLawn) {
  Engine engine;
  // The x is random, hence the repeats; the bounds are the right border 5.2 plus 1 and plus 2.
  for (int i = 0; i < 200; ++i) {
    Vec3 p = StageMap::GetZombiePos(2);
    EXPECT_NEAR(p.y, -0.4f, 1e-5);
    EXPECT_GE(p.x, 6.2f);
    EXPECT_LE(p.x, 7.2f);
  }
}

TEST(Utility, PointerBecomesALawnPointWithZeroDepthWhateverTheCamerasDepth) {
  Engine engine;
  Screen::SetSize(1280, 720);
  GameObject* cam = engine.CreateObject("Main Camera");
  cam->tag = "MainCamera";
  cam->transform().localPosition = {1.1f, 0, -10};
  cam->AddComponent<Camera>()->orthographicSize = 3;
  EXPECT_EQ(Utility::GetMouseWorldPos().z, 0);  // the camera stands at z = -10
  // The screen point of cell (2, 4)'s plant position comes back as that point.
  Vec3 target = StageMap::GetPlantPos(2, 4);
  Vec3 s = Camera::main()->WorldToScreenPoint(target);
  engine.GetModule<Input>()->Inject({InputEvent::Type::PointerMove, s.x, s.y, 0, KeyCode::None});
  // The injected move reaches the pointer position only when a frame is stepped.
  engine.Step();
  Vec3 p = Utility::GetMouseWorldPos();
  EXPECT_NEAR(p.x, target.x, 1e-4);
  EXPECT_NEAR(p.y, target.y, 1e-4);
  EXPECT_EQ(p.z, 0);
}

TEST(GameModel, ClearEmptiesGridAndListsButKeepsSunAndDay) {
  Engine engine;
  GameModel& model = GameModel::GetInstance();
  EXPECT_EQ(&model, &GameModel::GetInstance());
  GameObject* a = engine.CreateObject("a");
  model.map[1][2] = a;
  model.zombieList[3].push_back(a);
  model.bulletList[4].push_back(a);
  model.sun = 275;
  model.inDay = false;
  model.Clear();
  for (const auto& row : model.map) {
    for (const auto& cell : row) EXPECT_FALSE(cell);
  }
  for (int r = 0; r < 5; ++r) {
    EXPECT_TRUE(model.zombieList[r].empty());
    EXPECT_TRUE(model.bulletList[r].empty());
  }
  EXPECT_EQ(model.sun, 275);
  EXPECT_FALSE(model.inDay);
  // Clear() does not restore the flag, so it is put back for later tests.
  model.inDay = true;
}

TEST(GameModel, RowListsRemoveTheFirstMatchAndDeadEntriesTestEmpty) {
  Engine engine;
  GameModel::RowList list;
  GameObject* a = engine.CreateObject("a");
  GameObject* b = engine.CreateObject("b");
  list = {a, b, a};
  // Only the first `a` goes, turning {a, b, a} into {b, a}.
  EXPECT_TRUE(GameModel::Remove(list, a));
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].get(), b);
  EXPECT_EQ(list[1].get(), a);
  EXPECT_FALSE(GameModel::Remove(list, nullptr));
  Destroy(b);
  // The step lets the destruction finish; the entry stays in the list but no longer refers to an
  // object.
  engine.Step();
  EXPECT_FALSE(list[0]);  // a destroyed zombie's entry reads as empty
}

}  // namespace
}  // namespace game
