/*
 * Checks how a zombie walks, groans, changes rows and draws its picture, by stepping a simulated
 * engine and reading positions, row lists, sounds and plant health. The fixture supplies plants,
 * zombies, the model and the clock, at 64 frames to the second. Tests that loop over cases remove
 * their zombies and plants at the end of a pass, so that one case does not disturb the next.
 */
#include "zombies/zombie_move.h"

#include "support/stage_fixture.h"

namespace game {
namespace {

using testing::StageFixture;
using testing::Zombie;

class ZombieMoveTest : public StageFixture {};

TEST_F(ZombieMoveTest, WalksLeftAtSpeedTimesRatio) {
  for (float ratio : {1.0f, 0.5f, 0.0f}) {
    Zombie z = MakeZombie(2, 4, 100);
    z.move->speed = 0.5f;
    // The ratio scales the speed: at 0.5 the zombie covers 0.25 in the second and ends at x 3.75,
    // and at 0 it stays at 4.
    z.state->ratio = ratio;
    engine.Run(64);  // one second
    EXPECT_NEAR(z.go->transform().position().x, 4 - 0.5f * ratio, 1e-4) << "ratio " << ratio;
    EXPECT_FLOAT_EQ(z.go->transform().position().y, -0.4f);
    z.healthy->Eat();
  }
}

TEST_F(ZombieMoveTest, GroansEveryFiveToTenSecondsForItsWholeLifeAlsoWhileEating) {
  // The plant has far more health than a minute of 100-point bites can use up, so the meal lasts
  // for the whole run.
  MakePlant(0, 5, 100000);
  Zombie z = MakeZombie(0, 3);  // eats from the first frame
  RunFor(60);
  std::vector<double> times;
  for (const auto& e : AudioSystem::Get()->events())
    if (e.kind == AudioEvent::Kind::Play && e.clip == groan.name) times.push_back(e.time);
  // With gaps of at most about ten seconds, a minute holds at least five groans. It is an ASSERT
  // because times[0] is read next.
  ASSERT_GE(times.size(), 5u);
  EXPECT_GE(times[0], 5 - 1e-6);
  EXPECT_LE(times[0], 10 + kDt);
  for (size_t i = 1; i < times.size(); ++i) {
    EXPECT_GE(times[i] - times[i - 1], 5 - kDt) << i;
    EXPECT_LE(times[i] - times[i - 1], 10 + kDt) << i;
  }
  EXPECT_FALSE(z.move->enabled());
}

TEST_F(ZombieMoveTest, ChangeRowMovesTheListEntryAndOrderAndShiftsOneRowOverHalfASecond) {
  struct Case {
    bool upward;
    int newRow;
    float dy;
  };
  for (Case c : {Case{true, 1, 1}, Case{false, 3, -1}}) {
    Zombie z = MakeZombie(2, 4);
    // A second zombie in the old row shows that only the one that moved leaves the list.
    Zombie stays = MakeZombie(2, 5);
    z.move->speed = 0;
    z.move->ChangeRow(c.upward);
    EXPECT_EQ(z.move->row, c.newRow);
    EXPECT_FALSE(GameModel::Contains(model().zombieList[2], z.go));
    EXPECT_TRUE(GameModel::Contains(model().zombieList[2], stays.go));
    EXPECT_EQ(model().zombieList[c.newRow].back(), z.ref);
    // Row 1 gives 2002 and row 3 gives 4002. The list and the order change at once, while the
    // position is still to follow.
    EXPECT_EQ(z.sprite->sortingOrder, (c.newRow + 1) * 1000 + 2);
    engine.Run(16);  // a quarter second: half way
    EXPECT_NEAR(z.go->transform().position().y, -0.4f + c.dy / 2, 1e-4);
    // This runs to 0.75 s in all, past the end of the shift, so it also catches a shift that
    // overshoots one row.
    RunFor(0.5);
    EXPECT_NEAR(z.go->transform().position().y, -0.4f + c.dy, 1e-4);
    z.healthy->Eat();
    stays.healthy->Eat();
    engine.Step();
  }
}

// The plant it was eating stays in the old row: the meal ends there and the zombie walks on to
// the next plant of its new row.
TEST_F(ZombieMoveTest, ChangeRowWhileEatingEndsTheMealAndTheZombieWalksOnInItsNewRow) {
  PlantHealthy* left = MakePlant(2, 5, 300);  // x 2.5
  PlantHealthy* next = MakePlant(1, 3, 300);  // x 0.9
  Zombie z = MakeZombie(2, 3);
  engine.Step();
  ASSERT_FALSE(z.move->enabled());
  ASSERT_TRUE(z.animator->GetBool("isAttacking"));
  z.move->speed = 1;
  z.move->ChangeRow(true);
  EXPECT_TRUE(z.move->enabled());
  EXPECT_FALSE(z.animator->GetBool("isAttacking"));
  EXPECT_FALSE(z.attack->IsInvoking("DoAttack"));
  RunFor(1);  // walking, and past the old plant
  EXPECT_EQ(Stops(chomp), 1);
  EXPECT_EQ(left->hp, 300);
  EXPECT_TRUE(z.move->enabled());
  RunFor(1.5);  // at 0.9 + 0.8 it stopped for the plant of row 1, and bit it 1 s later
  EXPECT_FALSE(z.move->enabled());
  EXPECT_NEAR(z.go->transform().position().x, 1.7f, 0.02f);
  EXPECT_EQ(next->hp, 200);
  EXPECT_EQ(left->hp, 300);
  // One looping chomp for each of the two meals; the first was stopped by the row change.
  EXPECT_EQ(Plays(chomp, true), 2);
}

TEST_F(ZombieMoveTest, ChangeRowOffTheLawnIsRefused) {
  struct Case {
    int row;
    bool upward;
  };
  // Upward from row 0 would give row -1, and downward from row 4 would give row 5.
  for (Case c : {Case{0, true}, Case{4, false}}) {
    PlantHealthy* plant = MakePlant(c.row, 5, 300);
    Zombie z = MakeZombie(c.row, 3);
    engine.Step();  // eating
    const int order = z.sprite->sortingOrder;
    z.move->ChangeRow(c.upward);
    EXPECT_EQ(z.move->row, c.row);
    EXPECT_TRUE(GameModel::Contains(model().zombieList[c.row], z.go));
    EXPECT_EQ(z.sprite->sortingOrder, order);
    // No MoveBy component means that no vertical shift was started.
    EXPECT_EQ(z.go->GetComponent<MoveBy>(), nullptr);
    RunFor(1.1);
    EXPECT_EQ(plant->hp, 200) << "row " << c.row;  // still eating where it was
    EXPECT_FLOAT_EQ(z.go->transform().position().y, StageMap::GetPlantPos(c.row, 0).y);
    z.healthy->Eat();
    plant->Die();
    engine.Step();
  }
}

TEST_F(ZombieMoveTest, ChangeRowStillShiftsAFrozenZombie) {
  Zombie z = MakeZombie(2, 4);
  // The freeze outlasts the one-second run, so x must hold while y still drops by a full row.
  z.state->FreezeUp(5);
  z.move->ChangeRow(false);
  RunFor(1);
  EXPECT_NEAR(z.go->transform().position().y, -1.4f, 1e-4);
  EXPECT_FLOAT_EQ(z.go->transform().position().x, 4);
}

TEST_F(ZombieMoveTest, SpriteDisplayOrdersAndTintsThePictureAndFadesBoth) {
  Zombie z = MakeZombie(4, 4);
  EXPECT_EQ(z.sprite->sortingOrder, 5002);
  z.shadow->sortingOrder = 7;
  z.display->SetOrderByRow(0);
  EXPECT_EQ(z.sprite->sortingOrder, 1002);
  // The offset takes the place of the usual 2: row 2 gives 3000 + 5.
  z.display->orderOffset = 5;
  z.display->SetOrderByRow(2);
  EXPECT_EQ(z.sprite->sortingOrder, 3005);
  // SetOrder takes the number as it is, without row or offset.
  z.display->SetOrder(15000);
  EXPECT_EQ(z.sprite->sortingOrder, 15000);
  EXPECT_EQ(z.shadow->sortingOrder, 7);

  z.sprite->color = {0.2f, 0.3f, 0.4f, 0.4f};
  z.display->SetColor(0.5f, 0.5f, 1);
  EXPECT_EQ(z.sprite->color, (Color{0.5f, 0.5f, 1, 0.4f}));
  EXPECT_EQ(z.shadow->color, (Color{0, 0, 0, 0.5f}));
  z.display->SetAlpha(0.6f);  // the shadow takes the picture's tint
  EXPECT_EQ(z.sprite->color, (Color{0.5f, 0.5f, 1, 0.6f}));
  EXPECT_EQ(z.shadow->color, (Color{0.5f, 0.5f, 1, 0.6f}));
}

}  // namespace
}  // namespace game
