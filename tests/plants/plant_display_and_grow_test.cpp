/*
 * Checks how a plant's sprites are tinted and ordered and how PlantGrow places a plant on the
 * grid. Plants made at row and column -1 are unplanted, and serve as display subjects or to ask
 * about cells. The two halves meet in grow, which fills the map cell, moves the plant, orders its
 * picture by row and sends the AfterGrow that the probe counts.
 */
#include "cards/plant_grow.h"
#include "plants/plant_sprite_display.h"
#include "support/after_grow_probe.h"
#include "support/stage_fixture.h"

namespace game {

LG_REGISTER_COMPONENT(AfterGrowProbe);

namespace {

using testing::StageFixture;

class PlantDisplayTest : public StageFixture {
 protected:
  SpriteRenderer* Sprite(Component* c, const char* child) {
    GameObject* go = c->transform().Find(child);
    return go ? go->GetComponent<SpriteRenderer>() : nullptr;
  }
};

TEST_F(PlantDisplayTest, SetAlphaWhitensTheSpritesAndWorksWithoutAShadow) {
  for (bool withShadow : {true, false}) {
    PlantHealthy* plant = MakePlant(-1, -1, 100, withShadow);
    SpriteDisplay* display = plant->GetComponent<SpriteDisplay>();
    ASSERT_NE(display, nullptr);
    // Starts off white so that the check shows all three colour channels being overwritten, not
    // just alpha.
    Sprite(plant, "plant")->color = {0.5f, 0.2f, 0.1f, 1};
    display->SetAlpha(0.6f);
    EXPECT_EQ(Sprite(plant, "plant")->color, (Color{1, 1, 1, 0.6f}));
    if (withShadow) {
      EXPECT_EQ(Sprite(plant, "shadow")->color, (Color{1, 1, 1, 0.6f}));
    }
  }
}

TEST_F(PlantDisplayTest, OrdersOnlyThePictureByRowBandPlusOffset) {
  PlantHealthy* plant = MakePlant(-1, -1, 100);
  auto* display = plant->GetComponent<PlantSpriteDisplay>();
  Sprite(plant, "shadow")->sortingOrder = 3;
  struct Case {
    int row, offset, order;
  };
  // The order is (row + 1) * 1000 + offset: row 2 with offset -1 gives 3000 - 1 = 2999. The
  // shadow's 3 must outlast every call.
  for (Case c : {Case{0, 0, 1000}, Case{4, 0, 5000}, Case{2, -1, 2999}, Case{1, 3, 2003}}) {
    display->orderOffset = c.offset;
    display->SetOrderByRow(c.row);
    EXPECT_EQ(Sprite(plant, "plant")->sortingOrder, c.order);
  }
  display->SetOrder(15000);
  EXPECT_EQ(Sprite(plant, "plant")->sortingOrder, 15000);
  EXPECT_EQ(Sprite(plant, "shadow")->sortingOrder, 3);
}

TEST_F(PlantDisplayTest, CanGrowInMapTakesOnlyEmptyCellsOnTheGrid) {
  PlantHealthy* standing = MakePlant(2, 3, 100);
  auto* grow = MakePlant(-1, -1, 100)->GetComponent<PlantGrow>();
  EXPECT_TRUE(grow->canGrowInMap(2, 4));
  EXPECT_FALSE(grow->canGrowInMap(2, 3));
  // One step outside each edge of the grid of 5 rows and 9 columns.
  for (auto [row, col] : {std::pair{-1, 0}, {5, 0}, {0, -1}, {0, 9}})
    EXPECT_FALSE(grow->canGrowInMap(row, col)) << row << "," << col;
  // Dying frees the cell at once, with no frame in between.
  standing->Die();
  EXPECT_TRUE(grow->canGrowInMap(2, 3));
}

TEST_F(PlantDisplayTest, GrowEntersTheCellStandsThereOrdersByRowAndSendsAfterGrowOnce) {
  PlantHealthy* plant = MakePlant(-1, -1, 100);
  auto* probe = plant->gameObject().AddComponent<AfterGrowProbe>();
  auto* grow = plant->GetComponent<PlantGrow>();
  EXPECT_EQ(grow->row, -1);
  EXPECT_EQ(grow->col, -1);
  grow->grow(3, 7);
  EXPECT_EQ(grow->row, 3);
  EXPECT_EQ(grow->col, 7);
  EXPECT_EQ(model().map[3][7], &plant->gameObject());
  Vec3 at = plant->transform().position();
  EXPECT_FLOAT_EQ(at.x, 4.1f);
  EXPECT_FLOAT_EQ(at.y, -1.4f);
  EXPECT_EQ(Sprite(plant, "plant")->sortingOrder, 4000);
  EXPECT_EQ(probe->count, 1);
  grow->Sell();
  EXPECT_FALSE(model().map[3][7]);
}

}  // namespace
}  // namespace game
