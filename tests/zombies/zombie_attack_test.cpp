#include "zombies/zombie_attack.h"

#include "audio/audio_manager.h"
#include "support/stage_fixture.h"

namespace game {
namespace {

using testing::StageFixture;
using testing::Zombie;

class ZombieAttackTest : public StageFixture {};

TEST_F(ZombieAttackTest, BitesFirstCdAfterStoppingAndKillsA300HpPlantOnTheFourthBite) {
  PlantHealthy* plant = MakePlant(2, 5, 300);  // x 2.5
  Ref<GameObject> plantRef(&plant->gameObject());
  Zombie z = MakeZombie(2, 3.0f);

  engine.Step();  // stops at once: distance 0.5 is within 0.8
  const double stoppedAt = Now();
  EXPECT_FALSE(z.move->enabled());
  EXPECT_TRUE(z.animator->GetBool("isAttacking"));
  EXPECT_EQ(Plays(chomp, true), 1);
  EXPECT_TRUE(z.attack->IsInvoking("DoAttack"));
  const float x = z.go->transform().position().x;

  // Bite k lands at stoppedAt + k × cd.
  for (int bite = 1; bite <= 3; ++bite) {
    StepTo(stoppedAt + bite - kDt);
    EXPECT_EQ(plant->hp, 300 - 100 * (bite - 1)) << "before bite " << bite;
    engine.Step();
    EXPECT_EQ(plant->hp, 300 - 100 * bite) << "after bite " << bite;
  }
  EXPECT_TRUE(plantRef);  // 0 hp still stands
  EXPECT_EQ(model().map[2][5], plantRef);
  RunFor(1);
  EXPECT_FALSE(plantRef);
  EXPECT_FALSE(model().map[2][5]);
  EXPECT_FLOAT_EQ(z.go->transform().position().x, x);  // never walked while eating
}

TEST_F(ZombieAttackTest, WalksAgainTheFrameAfterThePlantDiesWithTheLoopStoppedAndNoBitePending) {
  PlantHealthy* plant = MakePlant(2, 5, 300);
  Zombie z = MakeZombie(2, 3.0f);
  engine.Step();
  ASSERT_FALSE(z.move->enabled());

  plant->Die();   // the cell empties now, the object at the end of this frame
  engine.Step();  // the target is still alive during this frame's step
  EXPECT_FALSE(z.move->enabled());
  const float x = z.go->transform().position().x;
  engine.Step();  // target gone, nothing else in reach: walking again
  EXPECT_TRUE(z.move->enabled());
  EXPECT_FALSE(z.animator->GetBool("isAttacking"));
  EXPECT_FALSE(z.attack->IsInvoking("DoAttack"));
  engine.Step();
  EXPECT_EQ(Stops(chomp), 1);  // the manager removes the source after a wait of 0
  EXPECT_LT(z.go->transform().position().x, x);
}

TEST_F(ZombieAttackTest, TakesTheNextPlantInReachWithoutWalkingOrRestartingTheLoop) {
  // Both in reach of a zombie at 4.2: column 7 at 0.1, column 6 (moved to 3.6) at 0.6.
  PlantHealthy* first = MakePlant(2, 7, 100);
  PlantHealthy* second = MakePlant(2, 6, 300);
  second->transform().SetPosition({3.6f, -0.4f, 0});
  Zombie z = MakeZombie(2, 4.2f);
  engine.Step();
  const double stoppedAt = Now();
  Ref<GameObject> firstRef(&first->gameObject());
  StepTo(stoppedAt + 2);  // the second bite kills it
  EXPECT_FALSE(firstRef);
  engine.Run(2);
  EXPECT_FALSE(z.move->enabled());
  EXPECT_EQ(Plays(chomp, true), 1);
  EXPECT_EQ(Stops(chomp), 0);
  // The cadence goes on: the next bite, on the new plant, at stoppedAt + 3.
  StepTo(stoppedAt + 3 - kDt);
  EXPECT_EQ(second->hp, 300);
  engine.Step();
  EXPECT_EQ(second->hp, 200);
}

struct TargetCase {
  const char* name;
  float zombieX;
  std::vector<std::pair<int, float>> plants;  // column, x (moved off the cell when needed)
  int expectedCol;                            // -1: none
};
void PrintTo(const TargetCase& c, std::ostream* os) { *os << c.name; }

class ZombieTargetChoice : public ZombieAttackTest,
                           public ::testing::WithParamInterface<TargetCase> {};

TEST_P(ZombieTargetChoice, SearchPlant) {
  const TargetCase& c = GetParam();
  std::vector<GameObject*> byCol(9, nullptr);
  for (auto [col, x] : c.plants) {
    GameObject* go = &MakePlant(1, col, 100)->gameObject();
    go->transform().SetPosition({x, 0.6f, 0});
    byCol[col] = go;
  }
  Zombie z = MakeZombie(1, c.zombieX);
  GameObject* expected = c.expectedCol < 0 ? nullptr : byCol[c.expectedCol];
  EXPECT_EQ(z.attack->SearchPlant(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ZombieTargetChoice,
    ::testing::Values(TargetCase{"AheadWithinRangeNotBehind", 3.0f, {{5, 2.5f}, {6, 3.3f}}, 5},
                      TargetCase{"NearestOfTwoAhead", 3.0f, {{4, 2.4f}, {5, 2.5f}}, 5},
                      TargetCase{"LowerColumnOnATie", 3.0f, {{3, 2.5f}, {5, 2.5f}}, 3},
                      TargetCase{"ExactlyAtRange", 3.3f, {{5, 2.5f}}, 5},
                      TargetCase{"JustBeyondRange", 3.31f, {{5, 2.5f}}, -1},
                      TargetCase{"SameX", 2.5f, {{5, 2.5f}}, 5},
                      TargetCase{"OnlyBehind", 2.4f, {{5, 2.5f}}, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ZombieAttackTest, WalksPastAGridObjectWithoutPlantHealth) {
  GameObject* crater = engine.CreateObject("Crater");
  crater->transform().SetPosition(StageMap::GetPlantPos(2, 5));
  model().map[2][5] = crater;
  PlantHealthy* other = MakePlant(3, 5, 100);  // another row: never a target
  (void)other;
  Zombie z = MakeZombie(2, 3.0f);
  engine.Run(3);
  EXPECT_EQ(z.attack->SearchPlant(), nullptr);
  EXPECT_TRUE(z.move->enabled());
  EXPECT_LT(z.go->transform().position().x, 3.0f);
}

TEST_F(ZombieAttackTest, StopAttackEndsTheLoopTheBitesAndSwitchesItselfOff) {
  MakePlant(2, 5, 300);
  Zombie z = MakeZombie(2, 3.0f);
  engine.Step();
  z.attack->StopAttack();
  engine.Step();
  EXPECT_FALSE(z.attack->enabled());
  EXPECT_FALSE(z.attack->IsInvoking("DoAttack"));
  EXPECT_EQ(Stops(chomp), 1);
}

// A zombie that goes while it eats (blown up, or its stage left) takes its eating loop along:
// nothing is left in the manager's pool for a later resume to play.
TEST_F(ZombieAttackTest, AZombieDestroyedWhileEatingEndsItsLoop) {
  MakePlant(2, 5, 300);
  Zombie z = MakeZombie(2, 3.0f);
  engine.Step();
  ASSERT_EQ(Plays(chomp, true), 1);
  AudioManager& am = AudioManager::GetInstance();
  engine.Destroy(z.go);
  engine.Step();
  EXPECT_EQ(Stops(chomp), 1);
  for (const auto& s : am.sounds) EXPECT_FALSE(s && s->loop);
  am.ResumeAllSounds();
  EXPECT_EQ(Plays(chomp, true), 1);
}

TEST_F(ZombieAttackTest, FrozenZombieKeepsBitingAtItsCadence) {
  PlantHealthy* plant = MakePlant(2, 5, 300);
  Zombie z = MakeZombie(2, 3.0f);
  engine.Step();
  z.state->FreezeUp(10);
  RunFor(2.5);
  EXPECT_EQ(plant->hp, 100);
}

}  // namespace
}  // namespace game
