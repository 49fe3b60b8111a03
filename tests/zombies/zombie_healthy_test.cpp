/*
 * Checks the three ways a zombie is removed: fatal Damage, BoomDie and Eat. The first two take it
 * off its row's list at once but leave the body for two seconds, while Eat destroys it by the end
 * of the frame. The tests read the effects through the row list, animator, blink and recorded
 * sounds, stepping the engine before they look at sounds or animator states.
 */
#include "zombies/zombie_healthy.h"

#include "support/stage_fixture.h"

namespace game {
namespace {

using testing::StageFixture;
using testing::Zombie;

class ZombieHealthyTest : public StageFixture {
 protected:
  // The blink sits on the child named zombie, not on the root object.
  Blink* BlinkOf(const Zombie& z) {
    return z.go->transform().Find("zombie")->GetComponent<Blink>();
  }
  bool InRow(const Zombie& z, int row) {
    return GameModel::Contains(model().zombieList[row], z.go);
  }
};

TEST_F(ZombieHealthyTest, DamageLowersHpSetsTheAnimatorSoundsOnceAndBlinksWhileWalkingOn) {
  Zombie z = MakeZombie(2, 4);
  z.healthy->Damage(30);
  EXPECT_EQ(z.healthy->hp, 70);
  EXPECT_EQ(z.animator->GetInteger("hp"), 70);
  Blink* blink = BlinkOf(z);
  EXPECT_TRUE(blink->enabled());
  EXPECT_FLOAT_EQ(blink->time, 0.075f);  // half of 0.15
  engine.Step();
  EXPECT_EQ(Plays(hit), 1);
  EXPECT_TRUE(InRow(z, 2));
  EXPECT_TRUE(z.move->enabled());
  EXPECT_LT(z.go->transform().position().x, 4);
}

TEST_F(ZombieHealthyTest,
       DamageToZeroKillsAndLeavesTheBodyTwoSecondsAfterwhichDeadZombiesIgnoreHits) {
  Zombie z = MakeZombie(2, 4);
  engine.Step();
  z.healthy->Damage(100);
  EXPECT_EQ(z.healthy->hp, 0);
  EXPECT_FALSE(InRow(z, 2));
  EXPECT_FALSE(z.move->enabled());
  EXPECT_FALSE(z.attack->enabled());
  const float x = z.go->transform().position().x;

  // No-ops on the dead: no sound, no flash, no trigger, hp unchanged.
  BlinkOf(z)->SetEnabled(false);
  // The flash was switched off just before, so one started by these calls would show.
  z.healthy->Damage(50);
  z.healthy->BoomDie();
  EXPECT_EQ(z.healthy->hp, 0);
  EXPECT_FALSE(BlinkOf(z)->enabled());
  EXPECT_EQ(z.animator->GetInteger("hp"), 0);
  engine.Step();
  // The one sound is the fatal hit's.
  EXPECT_EQ(Plays(hit), 1);
  EXPECT_FALSE(z.animator->IsInState("boom"));

  RunFor(1.9);
  ASSERT_TRUE(z.ref);
  EXPECT_FLOAT_EQ(z.go->transform().position().x, x);  // the body lies still
  // 1.9 s plus the single step stayed short of the two-second hold; 0.2 s more passes it.
  RunFor(0.2);
  EXPECT_FALSE(z.ref);
}

TEST_F(ZombieHealthyTest, BoomDieKeepsHpAndASecondOneOnlyRepeatsTheTrigger) {
  Zombie z = MakeZombie(3, 4);
  Zombie other = MakeZombie(3, 5);
  engine.Step();
  const double boomAt = Now();
  z.healthy->BoomDie();
  EXPECT_EQ(z.healthy->hp, 100);
  EXPECT_FALSE(InRow(z, 3));
  EXPECT_TRUE(InRow(other, 3));
  engine.Step();
  EXPECT_TRUE(z.animator->IsInState("boom"));

  RunFor(1);
  z.healthy->BoomDie();  // still above 0: fires again, removes nothing more
  engine.Step();
  EXPECT_TRUE(z.animator->IsInState("boom2"));
  EXPECT_TRUE(InRow(other, 3));
  EXPECT_EQ(model().zombieList[3].size(), 1u);
  // The second BoomDie came about 1 s in; had it restarted the hold, the body would last to about
  // boomAt + 3.
  StepTo(boomAt + 2 - kDt);  // the first BoomDie's 2 s hold
  EXPECT_TRUE(z.ref);
  engine.Step();
  EXPECT_FALSE(z.ref);
}

TEST_F(ZombieHealthyTest, EatRemovesAndDestroysAtOnceAndEndsTheEatingLoop) {
  MakePlant(1, 5, 300);
  Zombie z = MakeZombie(1, 3);
  engine.Step();
  ASSERT_EQ(Plays(chomp, true), 1);
  z.healthy->hp = -5;  // Eat does not look at hp
  z.healthy->Eat();
  EXPECT_FALSE(InRow(z, 1));
  EXPECT_TRUE(z.ref);  // until the end of the frame
  engine.Step();
  EXPECT_FALSE(z.ref);
  EXPECT_EQ(Stops(chomp), 1);
  EXPECT_EQ(Plays(hit), 0);
}

TEST_F(ZombieHealthyTest, KillingWhileEatingStopsTheLoopAndTheBites) {
  PlantHealthy* plant = MakePlant(1, 5, 300);
  Zombie z = MakeZombie(1, 3);
  engine.Step();
  z.healthy->Damage(1000);
  // A bite falls due 1 s after stopping, so 1.5 s would expose one left pending.
  RunFor(1.5);
  EXPECT_EQ(plant->hp, 300);
  EXPECT_EQ(Stops(chomp), 1);
  EXPECT_FALSE(z.attack->IsInvoking("DoAttack"));
}

}  // namespace
}  // namespace game
