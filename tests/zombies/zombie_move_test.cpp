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
    z.state->ratio = ratio;
    engine.Run(64);  // one second
    EXPECT_NEAR(z.go->transform().position().x, 4 - 0.5f * ratio, 1e-4) << "ratio " << ratio;
    EXPECT_FLOAT_EQ(z.go->transform().position().y, -0.4f);
    z.healthy->Eat();
  }
}

TEST_F(ZombieMoveTest, GroansEveryFiveToTenSecondsForItsWholeLifeAlsoWhileEating) {
  MakePlant(0, 5, 100000);
  Zombie z = MakeZombie(0, 3);  // eats from the first frame
  RunFor(60);
  std::vector<double> times;
  for (const auto& e : AudioSystem::Get()->events())
    if (e.kind == AudioEvent::Kind::Play && e.clip == groan.name) times.push_back(e.time);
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
    Zombie stays = MakeZombie(2, 5);
    z.move->speed = 0;
    z.move->ChangeRow(c.upward);
    EXPECT_EQ(z.move->row, c.newRow);
    EXPECT_FALSE(GameModel::Contains(model().zombieList[2], z.go));
    EXPECT_TRUE(GameModel::Contains(model().zombieList[2], stays.go));
    EXPECT_EQ(model().zombieList[c.newRow].back(), z.ref);
    EXPECT_EQ(z.sprite->sortingOrder, (c.newRow + 1) * 1000 + 2);
    engine.Run(16);  // a quarter second: half way
    EXPECT_NEAR(z.go->transform().position().y, -0.4f + c.dy / 2, 1e-4);
    RunFor(0.5);
    EXPECT_NEAR(z.go->transform().position().y, -0.4f + c.dy, 1e-4);
    z.healthy->Eat();
    stays.healthy->Eat();
    engine.Step();
  }
}

TEST_F(ZombieMoveTest, ChangeRowWhileEatingKeepsTheTargetAndTheBites) {
  PlantHealthy* plant = MakePlant(2, 5, 300);
  Zombie z = MakeZombie(2, 3);
  engine.Step();
  z.move->ChangeRow(true);
  RunFor(1.1);
  EXPECT_EQ(plant->hp, 200);
  EXPECT_FALSE(z.move->enabled());
}

TEST_F(ZombieMoveTest, ChangeRowStillShiftsAFrozenZombie) {
  Zombie z = MakeZombie(2, 4);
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
  z.display->orderOffset = 5;
  z.display->SetOrderByRow(2);
  EXPECT_EQ(z.sprite->sortingOrder, 3005);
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
