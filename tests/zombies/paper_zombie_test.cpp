#include "zombies/paper_zombie.h"

#include <vector>

#include "support/stage_fixture.h"

namespace game {
namespace {

using testing::StageFixture;
using testing::Zombie;

constexpr double kTearTime = 1;  // length of the test machine's tearing state

// walk --lostPaper--> tear (LostPaperAction, kTearTime) --end--> angry; tear --hp<=0|boomDie--> die
const AnimatorController* PaperController() {
  static const AnimatorController c = AnimatorController::Parse(Json::parse(R"({
    "parameters": [
      {"name": "isAttacking", "type": "bool"}, {"name": "hp", "type": "int", "default": 100},
      {"name": "boomDie", "type": "trigger"}, {"name": "lostPaper", "type": "trigger"}
    ],
    "states": [
      {"name": "walk"},
      {"name": "tear", "length": 1, "curves": [{"property": "color.a", "keys": [[0, 1], [1, 1]]}],
       "hooks": [{"type": "LostPaperAction"}]},
      {"name": "angry"}, {"name": "die"}
    ],
    "transitions": [
      {"from": "walk", "to": "tear", "conditions": [{"param": "lostPaper"}]},
      {"from": "tear", "to": "die", "conditions": [{"param": "hp", "op": "<=", "value": 0}]},
      {"from": "tear", "to": "die", "conditions": [{"param": "boomDie"}]},
      {"from": "tear", "to": "angry", "exitTime": true}
    ]
  })"),
                                                                "paper", "inline:paper");
  return &c;
}

class PaperZombieTest : public StageFixture {
 protected:
  struct Paper {
    Zombie z;
    PaperZombieHealthy* healthy;
    PaperZombieMove* move;
    PaperZombieAttack* attack;
  };
  Paper MakePaper(int row, float x, int rate) {
    Paper p;
    p.z = MakeZombie<PaperZombieMove, PaperZombieAttack, PaperZombieHealthy>(row, x, 1000,
                                                                             PaperController());
    p.healthy = static_cast<PaperZombieHealthy*>(p.z.healthy);
    p.move = static_cast<PaperZombieMove*>(p.z.move);
    p.attack = static_cast<PaperZombieAttack*>(p.z.attack);
    p.healthy->paperRip = &rip;
    p.healthy->lostPaperRate = rate;
    std::vector<StateHook*> hooks;
    p.z.animator->GetHooks("tear", hooks);
    EXPECT_EQ(hooks.size(), 1u);
    if (!hooks.empty()) static_cast<LostPaperAction*>(hooks[0])->angrySound = &roar;
    return p;
  }
  double X(const Zombie& z) const { return z.go->transform().position().x; }

  AudioClip rip = Clip("rip", 0.4f);
  AudioClip roar = Clip("roar", 0.8f);
};

TEST_F(PaperZombieTest, EachHitDrawsAgainstTheRateUntilThePaperIsGone) {
  struct Case {
    int rate;
    int hits;
    int lostAtHit;  // 0: never
  };
  // With the fixture's seed the 20 % zombie loses its paper on a later hit, not the first.
  const Case cases[] = {{0, 30, 0}, {100, 5, 1}, {20, 40, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    AudioSystem::Get()->ClearEvents();
    Paper p = MakePaper(1, 5, c.rate);
    int lostAt = 0;
    for (int i = 1; i <= c.hits; ++i) {
      p.healthy->Damage(1);
      if (!lostAt && p.healthy->HasLostPaper()) {
        lostAt = i;
        engine.Step();
        EXPECT_TRUE(p.z.animator->IsInState("tear"));
        // Once gone, later hits draw nothing: the generator is left as it is.
        Random::InitState(11);
        const int first = Random::Range(0, 100);
        Random::InitState(11);
        p.healthy->Damage(1);
        EXPECT_EQ(Random::Range(0, 100), first);
      }
    }
    if (c.lostAtHit >= 0) {
      EXPECT_EQ(lostAt, c.lostAtHit);
    } else {
      EXPECT_GT(lostAt, 1);
    }
    engine.Run(10);
    EXPECT_EQ(Plays(rip), lostAt ? 1 : 0);
    Destroy(p.z.go);
    engine.Step();
    model().Clear();
  }
}

// The zombie stands for the tearing state's length (a zombie that eats goes on eating at its old
// cadence), then walks at angrySpeed, bites every angryCd from the next bite on and roars once.
TEST_F(PaperZombieTest, TearingHoldsItStillForTheStateThenItWalksAndBitesAngrily) {
  for (bool eating : {false, true}) {
    SCOPED_TRACE(eating ? "eating" : "walking");
    AudioSystem::Get()->ClearEvents();
    PlantHealthy* plant = eating ? MakePlant(2, 4, 100000) : nullptr;
    const float plantX = StageMap::GetPlantPos(2, 4).x;
    Paper p = MakePaper(2, eating ? plantX + 0.5f : 6.0f, 100);
    p.move->speed = 0.1f;
    p.attack->cd = 1;
    p.attack->angryCd = 0.25f;
    p.attack->atk = 10;
    RunFor(eating ? 1.5 : 0.5);  // an eater has bitten once by now
    const int bitten = eating ? 100000 - plant->hp : 0;
    EXPECT_EQ(bitten, eating ? 10 : 0);

    p.healthy->Damage(1);
    engine.Step();
    const double x0 = X(p.z);
    RunFor(kTearTime - 2 * kDt);
    EXPECT_TRUE(p.z.animator->IsInState("tear"));
    EXPECT_DOUBLE_EQ(X(p.z), x0);
    EXPECT_EQ(Plays(roar), 0);
    // Bites go on at the old pace while the paper tears: the one due at 2 s.
    if (eating) {
      EXPECT_EQ(100000 - plant->hp, 20);
    }

    RunFor(2 * kDt);
    ASSERT_TRUE(p.z.animator->IsInState("angry"));
    EXPECT_FLOAT_EQ(p.move->speed, 0.3f);
    EXPECT_FLOAT_EQ(p.attack->cd, 0.25f);
    engine.Run(5);
    EXPECT_EQ(Plays(roar), 1);
    const double x1 = X(p.z);
    RunFor(1);
    if (eating) {
      EXPECT_DOUBLE_EQ(X(p.z), x1);
      // The bite already due at 3 s keeps its time; then one every 0.25 s (3.25, 3.5).
      EXPECT_EQ(100000 - plant->hp, 50);
    } else {
      EXPECT_NEAR(x1 - X(p.z), 0.3, 0.01);
    }
    Destroy(p.z.go);
    if (plant) Destroy(&plant->gameObject());
    engine.Step();
    model().Clear();
  }
}

// Killed or blown up while the paper tears, the zombie leaves the state for its death: it must
// not roar on its way out (nor set off at angry speed).
TEST_F(PaperZombieTest, AZombieKilledWhileTearingDoesNotRoar) {
  for (bool blownUp : {false, true}) {
    SCOPED_TRACE(blownUp ? "blown up" : "shot");
    AudioSystem::Get()->ClearEvents();
    Paper p = MakePaper(2, 6, 100);
    p.healthy->Damage(1);
    engine.Step();
    ASSERT_TRUE(p.z.animator->IsInState("tear"));
    RunFor(kTearTime / 2);
    if (blownUp) {
      p.healthy->BoomDie();
    } else {
      p.healthy->Damage(100000);
    }
    RunFor(kTearTime);
    EXPECT_TRUE(p.z.animator->IsInState("die"));
    EXPECT_EQ(Plays(roar), 0);
    EXPECT_FLOAT_EQ(p.move->speed, 0);
    Destroy(p.z.go);
    engine.Step();
    model().Clear();
  }
}

}  // namespace
}  // namespace game
