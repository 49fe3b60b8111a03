#include "zombies/pole_zombie.h"

#include <string>

#include "plants/pumpkin_grow.h"

#include "support/stage_fixture.h"
#include "zombies/pos_adjust.h"

namespace game {
namespace {

using testing::StageFixture;
using testing::Zombie;

// run --jump--> vault (JumpAction, 0.5 s) --end--> walk;  run --giveUp--> walk;
// any --hp <= 0--> die. The walk state puts the picture back with a PosAdjust.
const AnimatorController* PoleController() {
  static const AnimatorController c = AnimatorController::Parse(Json::parse(R"({
    "parameters": [
      {"name": "isAttacking", "type": "bool"}, {"name": "hp", "type": "int", "default": 100},
      {"name": "boomDie", "type": "trigger"}, {"name": "jump", "type": "trigger"},
      {"name": "giveUp", "type": "trigger"}
    ],
    "states": [
      {"name": "run"},
      {"name": "vault", "length": 0.5, "hooks": [{"type": "JumpAction"}],
       "curves": [{"property": "localPosition.x", "keys": [[0, 1], [0.5, 0.2]]}]},
      {"name": "walk", "hooks": [{"type": "PosAdjust", "offset": [0, 0.05, 0]}]},
      {"name": "die"}
    ],
    "transitions": [
      {"from": "any", "to": "die", "conditions": [{"param": "hp", "op": "<=", "value": 0}]},
      {"from": "run", "to": "vault", "conditions": [{"param": "jump"}]},
      {"from": "run", "to": "walk", "conditions": [{"param": "giveUp"}]},
      {"from": "vault", "to": "walk", "exitTime": true}
    ]
  })"),
                                                                "pole", "inline:pole");
  return &c;
}

class PoleZombieTest : public StageFixture {
 protected:
  static constexpr float kRun = 0.5f;
  static constexpr float kWalk = 0.1f;

  struct Pole {
    Zombie z;
    PoleZombieMove* move;
  };
  Pole MakePole(int row, float x) {
    Pole p;
    p.z = MakeZombie<PoleZombieMove>(row, x, 100, PoleController());
    p.move = static_cast<PoleZombieMove*>(p.z.move);
    p.move->speed = kRun;
    p.move->walkSpeed = kWalk;
    p.z.attack->atk = 10;
    return p;
  }
  double X(const Zombie& z) const { return z.go->transform().position().x; }
  // Steps until the zombie has taken its decision; the x before and after that frame.
  std::pair<double, double> StepToDecision(const Pole& p) {
    double before = X(p.z);
    for (int i = 0; i < 1000 && !p.move->HasJumped(); ++i) {
      before = X(p.z);
      engine.Step();
    }
    EXPECT_TRUE(p.move->HasJumped());
    return {before, X(p.z)};
  }
};

TEST_F(PoleZombieTest, RunsPastNothingThenVaultsAnOrdinaryPlantOrGivesUpAtAnUnvaultableOne) {
  struct Case {
    const char* tag;
    const char* after;     // state after the decision frame
    double shift;          // x lost in the decision frame beyond the run
    bool eatsIt;           // the first plant is bitten
    bool inShell = false;  // the plant met is a pumpkin shell holding a plant with the tag
  };
  const Case cases[] = {
      {"Untagged", "vault", 1, false},
      {"UnableJump", "walk", 0, true},
      {"Untagged", "vault", 1, false, true},
      {"UnableJump", "walk", 0, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + (c.inShell ? " in a shell" : ""));
    PlantHealthy* plant = MakePlant(3, 4, 1000);
    Ref<GameObject> inner;
    if (c.inShell) {
      inner = &MakePlant(-1, 4, 1000)->gameObject();
      inner->transform().SetPosition(plant->transform().position());
      inner->tag = c.tag;
      Add<PumpkinGrow>(&plant->gameObject())->innerPlant = inner;
    } else {
      plant->gameObject().tag = c.tag;
    }
    const float plantX = StageMap::GetPlantPos(3, 4).x;
    Pole p = MakePole(3, plantX + 2);
    EXPECT_FALSE(p.z.attack->enabled());

    auto [before, after] = StepToDecision(p);
    EXPECT_LE(before - plantX, 0.8 + kRun * kDt + 1e-4);
    EXPECT_NEAR(before - after, c.shift + kRun * kDt, 1e-4);
    EXPECT_TRUE(p.z.animator->IsInState(c.after));
    EXPECT_FLOAT_EQ(p.move->speed, kWalk);
    // No eating in mid-air: the zombie starts biting only once the vault is over.
    EXPECT_EQ(p.z.attack->enabled(), c.eatsIt);
    RunFor(0.5 - kDt);
    EXPECT_EQ(p.z.attack->enabled(), c.eatsIt);
    RunFor(3 * kDt);
    EXPECT_TRUE(p.z.animator->IsInState("walk"));
    EXPECT_TRUE(p.z.attack->enabled());
    // The walk state's PosAdjust has put the picture back over the root.
    EXPECT_FLOAT_EQ(p.z.go->transform().Find("zombie")->transform().localPosition.x, 0);
    EXPECT_FLOAT_EQ(p.z.go->transform().Find("zombie")->transform().localPosition.y, 0.05f);

    RunFor(2);
    EXPECT_EQ(plant->hp < 1000, c.eatsIt);
    if (c.eatsIt) {
      // It stood in front of the plant all along (one frame of walking before the bite stops it).
      EXPECT_NEAR(X(p.z), after, kWalk * kDt + 1e-4);
    } else {
      EXPECT_LT(X(p.z), plantX);
      EXPECT_NEAR(X(p.z), after - kWalk * 2.5, 0.01);
    }
    Destroy(p.z.go);
    Destroy(&plant->gameObject());
    if (inner) Destroy(inner.get());
    engine.Step();
    model().Clear();
  }
}

// The decision is taken once: after the vault it eats the next plant like any zombie, and a
// nut wall it meets later is eaten, not given up at.
TEST_F(PoleZombieTest, AfterItsOneDecisionItEatsWhatItMeets) {
  PlantHealthy* first = MakePlant(1, 6, 1000);
  PlantHealthy* second = MakePlant(1, 4, 1000);
  PlantHealthy* tall = MakePlant(1, 2, 1000);
  tall->gameObject().tag = "UnableJump";
  Pole p = MakePole(1, StageMap::GetPlantPos(1, 6).x + 1);
  StepToDecision(p);
  RunFor(8);
  EXPECT_EQ(first->hp, 1000);
  EXPECT_LT(second->hp, 1000);
  EXPECT_TRUE(p.z.animator->IsInState("walk"));
  Destroy(&second->gameObject());
  RunFor(20);
  EXPECT_LT(tall->hp, 1000);
  EXPECT_TRUE(p.z.animator->IsInState("walk"));
}

// Killed in mid-air, the body stays down: the vault's end must not set it eating (and so
// walking) again.
TEST_F(PoleZombieTest, AZombieKilledInMidVaultStaysDead) {
  MakePlant(0, 5, 1000);
  PlantHealthy* next = MakePlant(0, 4, 1000);
  Pole p = MakePole(0, StageMap::GetPlantPos(0, 5).x + 1);
  StepToDecision(p);
  RunFor(0.2);
  p.z.healthy->Damage(1000);
  const double x = X(p.z);
  RunFor(1.5);
  EXPECT_FALSE(p.z.attack->enabled());
  EXPECT_FALSE(p.z.move->enabled());
  EXPECT_DOUBLE_EQ(X(p.z), x);
  EXPECT_EQ(next->hp, 1000);
}

}  // namespace
}  // namespace game
