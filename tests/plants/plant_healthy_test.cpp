/*
 * Checks how plants lose hp and die, and what the garlic and hypno-shroom variants do to the
 * zombie in front. Most tests call Damage directly and look at the model before a frame runs,
 * because the cell and the row lists change inside that call, while objects are removed and
 * animators move on only when the engine steps. Damage that takes hp below zero leads to Die,
 * which can run more than once in a frame and must stay harmless then.
 */
#include "plants/plant_healthy.h"

#include "support/stage_fixture.h"

namespace game {
namespace {

using testing::StageFixture;
using testing::Zombie;

class PlantHealthyTest : public StageFixture {
 protected:
  static float PlantX(int col) { return StageMap::GetPlantPos(0, col).x; }
  // A zombie's row is held twice, in its move component and in the model's list for that row. A
  // diversion has to change both, so the tests look at each.
  bool InRow(const Zombie& z, int row) {
    return GameModel::Contains(model().zombieList[row], z.go);
  }
};

TEST_F(PlantHealthyTest, StandsAtZeroAndDiesBelowZeroEmptyingItsCell) {
  struct Case {
    int hp;
    std::vector<int> bites;
    bool alive;
  };
  // hp is not clamped: 300 less three bites of 100 stands at 0, a fourth leaves -100 and kills.
  for (const Case& c : {Case{300, {100, 100, 100}, true}, Case{300, {100, 100, 100, 100}, false},
                        Case{100, {250}, false}, Case{100, {99}, true}}) {
    PlantHealthy* plant = MakePlant(1, 3, c.hp);
    Ref<GameObject> ref(&plant->gameObject());
    int left = c.hp;
    for (int bite : c.bites) {
      plant->Damage(bite);
      left -= bite;
    }
    EXPECT_EQ(plant->hp, left);
    EXPECT_EQ(static_cast<bool>(model().map[1][3]), c.alive)
        << c.hp << " bitten " << c.bites.size();
    EXPECT_TRUE(ref);  // the object goes at the end of the frame
    engine.Step();
    EXPECT_EQ(static_cast<bool>(ref), c.alive);
    // A survivor is removed here so that the next case finds cell (1, 3) free.
    if (ref) plant->Die();
    engine.Step();
  }
}

TEST_F(PlantHealthyTest, DieEmptiesTheCellWhateverItHoldsAndTwoDeathsInAFrameRemoveItOnce) {
  PlantHealthy* plant = MakePlant(2, 4, 100);
  Ref<GameObject> ref(&plant->gameObject());
  Ref<GameObject> other(engine.CreateObject("Other"));
  // Another object is put in the plant's cell to show that Die clears by row and column without
  // asking who is there, and that it destroys the plant, not the cell's occupant.
  model().map[2][4] = other;
  plant->Damage(200);
  plant->Damage(200);  // a second zombie bites in the same frame
  EXPECT_FALSE(model().map[2][4]);
  engine.Step();
  EXPECT_FALSE(ref);
  EXPECT_TRUE(other);
}

TEST_F(PlantHealthyTest, AnUnplantedPlantDiesWithoutTouchingTheGrid) {
  // Stands in the corner cell, where a death that mistook -1 for a real cell would be most likely
  // to show.
  GameObject* planted = &MakePlant(0, 0, 100)->gameObject();
  PlantHealthy* preview = MakePlant(-1, -1, 100);
  Ref<GameObject> ref(&preview->gameObject());
  preview->Die();
  engine.Step();
  EXPECT_FALSE(ref);
  EXPECT_EQ(model().map[0][0], planted);
}

TEST_F(PlantHealthyTest, CrackPlantHandsItsHpToTheAnimatorAfterEveryBiteEvenBelowZero) {
  auto* nut = MakePlant<CrackPlantHealthy>(3, 2, 300);
  Animator* a = AnimatorOf(nut);
  nut->Damage(100);
  EXPECT_EQ(a->GetInteger("hp"), 200);
  nut->Damage(100);
  EXPECT_EQ(a->GetInteger("hp"), 100);
  // 100 - 150 is -50: the animator gets the value even from the bite that kills.
  nut->Damage(150);
  EXPECT_EQ(a->GetInteger("hp"), -50);
  EXPECT_FALSE(model().map[3][2]);
}

TEST_F(PlantHealthyTest, TheVariantsAnswerAfterGrow) {
  // The lookup goes through each variant's own type, so it shows that the members they share with
  // the plain plant can be found there by name.
  for (const TypeInfo* t : {&CrackPlantHealthy::StaticType(), &GarlicHealthy::StaticType(),
                            &HypnoShroomHealthy::StaticType()}) {
    EXPECT_NE(t->FindMethod("AfterGrow"), nullptr) << t->name;
    EXPECT_NE(t->FindField("hp"), nullptr) << t->name;
  }
}

TEST_F(PlantHealthyTest, GarlicSendsTheZombieInFrontIntoTheOnlyNeighbourAtTheEdgeRows) {
  struct Case {
    int row, to;
  };
  // Row 0 has no row above and row 4 none below, so the random choice drops out and the result is
  // certain.
  for (Case c : {Case{0, 1}, Case{4, 3}}) {
    auto* garlic = MakePlant<GarlicHealthy>(c.row, 4, 400);
    Zombie z = MakeZombie(c.row, PlantX(4) + 0.5f);
    garlic->Damage(100);
    EXPECT_EQ(garlic->hp, 300);
    EXPECT_EQ(z.move->row, c.to);
    EXPECT_TRUE(InRow(z, c.to));
    EXPECT_FALSE(InRow(z, c.row));
  }
}

TEST_F(PlantHealthyTest, GarlicInTheMiddleRowsSendsBothWaysAboutEvenly) {
  for (int row = 1; row <= 3; ++row) {
    // Enough hp to outlast 200 bites of 1, so one garlic serves all trials of its row.
    auto* garlic = MakePlant<GarlicHealthy>(row, 2, 1000000);
    int up = 0;
    const int trials = 200;
    for (int i = 0; i < trials; ++i) {
      Zombie z = MakeZombie(row, PlantX(2) + 0.25f);
      garlic->Damage(1);
      ASSERT_TRUE(z.move->row == row - 1 || z.move->row == row + 1);
      up += z.move->row == row - 1;
      // Takes the diverted zombie out of play before the next trial adds its own.
      z.healthy->Eat();
      engine.Step();
    }
    // Of 200 trials, 81 to 119 must go up; the width leaves room for chance.
    EXPECT_GT(up, trials * 2 / 5) << "row " << row;
    EXPECT_LT(up, trials * 3 / 5) << "row " << row;
  }
}

// The garlic diverts the zombie with its first bite; that zombie leaves it alone from then on
// and walks on in its new row.
TEST_F(PlantHealthyTest, GarlicBittenByAnEatingZombieTakesOneBiteAndSendsItWalking) {
  // The edge row makes row 1 the only way out, so the new row can be checked exactly.
  auto* garlic = MakePlant<GarlicHealthy>(0, 4, 400);
  Zombie z = MakeZombie(0, PlantX(4) + 0.5f);
  z.move->speed = 0.2f;
  engine.Step();
  ASSERT_FALSE(z.move->enabled());  // eating
  RunFor(1.0);                      // the first bite
  EXPECT_EQ(garlic->hp, 300);
  EXPECT_EQ(z.move->row, 1);
  EXPECT_TRUE(InRow(z, 1));
  const float x = z.go->transform().position().x;
  // Free again, the zombie walks 4 s at 0.2, which is 0.8 to the left, and the garlic's hp stays
  // at 300 all the while.
  RunFor(4);
  EXPECT_EQ(garlic->hp, 300);
  EXPECT_TRUE(z.move->enabled());
  EXPECT_NEAR(z.go->transform().position().x, x - 0.8f, 0.01f);
  EXPECT_NEAR(z.go->transform().position().y, StageMap::GetPlantPos(1, 0).y, 1e-4);
}

TEST_F(PlantHealthyTest, GarlicWithNoZombieWithinACellInFrontOnlyLosesHp) {
  auto* garlic = MakePlant<GarlicHealthy>(2, 4, 400);
  // One zombie just behind the garlic and one 0.9 in front, beyond the cell width of 0.8: neither
  // may be diverted.
  Zombie behind = MakeZombie(2, PlantX(4) - 0.1f);
  Zombie far = MakeZombie(2, PlantX(4) + 0.9f);
  garlic->Damage(100);
  EXPECT_EQ(garlic->hp, 300);
  EXPECT_EQ(behind.move->row, 2);
  EXPECT_EQ(far.move->row, 2);
}

TEST_F(PlantHealthyTest, TheBiteThatKillsTheGarlicStillDivertsTheZombie) {
  // 50 hp against a bite of 100: the cell is emptied and the zombie diverted in the same call.
  auto* garlic = MakePlant<GarlicHealthy>(0, 4, 50);
  Zombie z = MakeZombie(0, PlantX(4) + 0.5f);
  garlic->Damage(100);
  EXPECT_FALSE(model().map[0][4]);
  EXPECT_EQ(z.move->row, 1);
}

TEST_F(PlantHealthyTest, HypnoShroomBlowsUpOnlyTheNearerZombieInFrontWhenItDies) {
  auto* shroom = MakePlant<HypnoShroomHealthy>(2, 4, 100);
  Zombie nearer = MakeZombie(2, PlantX(4) + 0.25f);
  Zombie farther = MakeZombie(2, PlantX(4) + 0.5f);
  Zombie beyond = MakeZombie(2, PlantX(4) + 1);
  shroom->Damage(101);
  // The first death took the nearer zombie out of the row, so the farther one is now first in
  // front; a second strike would hit it.
  shroom->Damage(100);  // a second bite in the same frame: Die runs again
  EXPECT_FALSE(InRow(nearer, 2));
  EXPECT_EQ(nearer.healthy->hp, 100);  // blown up, not hit
  EXPECT_TRUE(InRow(farther, 2));
  EXPECT_TRUE(InRow(beyond, 2));
  EXPECT_FALSE(model().map[2][4]);
  // The boom state is entered only once the animator gets a frame.
  engine.Step();
  EXPECT_TRUE(nearer.animator->IsInState("boom"));
  EXPECT_FALSE(farther.animator->IsInState("boom"));
}

TEST_F(PlantHealthyTest, HypnoShroomWithNobodyInFrontJustGoesAndSellingItStillStrikes) {
  auto* lonely = MakePlant<HypnoShroomHealthy>(1, 4, 100);
  Ref<GameObject> lonelyRef(&lonely->gameObject());
  Zombie behind = MakeZombie(1, PlantX(4) - 0.1f);
  lonely->Damage(200);
  engine.Step();
  EXPECT_FALSE(lonelyRef);
  EXPECT_TRUE(InRow(behind, 1));

  auto* sold = MakePlant<HypnoShroomHealthy>(3, 4, 100);
  // Exactly one cell width in front, at the far end of the reach.
  Zombie front = MakeZombie(3, PlantX(4) + 0.8f);
  sold->GetComponent<PlantGrow>()->Sell();
  EXPECT_FALSE(InRow(front, 3));
  EXPECT_FALSE(model().map[3][4]);
}

}  // namespace
}  // namespace game
