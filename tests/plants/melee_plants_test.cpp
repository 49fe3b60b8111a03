#include "plants/melee_plants.h"

#include <deque>

#include "plants/instant_fixture.h"

namespace game {
namespace {

using testing::InstantFixture;
using testing::Zombie;

// The chomper's machine as its template has it: a bite of 0.5 s whose end swallows.
const AnimatorController* ChomperMachine() {
  static const AnimatorController c =
      AnimatorController::Parse(Json::parse(R"({
    "parameters": [{"name": "eat", "type": "trigger"}, {"name": "cancelEat", "type": "trigger"},
                   {"name": "ready", "type": "trigger"}],
    "entry": "idle",
    "states": [{"name": "idle", "length": 1, "loop": true},
               {"name": "bite", "length": 0.5, "hooks": [{"type": "EatAction"}]},
               {"name": "chew", "length": 1, "loop": true}],
    "transitions": [{"from": "idle", "to": "bite", "conditions": [{"param": "eat"}]},
                    {"from": "bite", "to": "chew", "exitTime": true},
                    {"from": "chew", "to": "idle", "conditions": [{"param": "cancelEat"}]},
                    {"from": "chew", "to": "idle", "conditions": [{"param": "ready"}]}]
  })"),
                                "chomper_test", "inline:chomper_test");
  return &c;
}

class MeleePlantsTest : public InstantFixture {
 protected:
  static float X(int col) { return StageMap::GetPlantPos(2, col).x; }
  static float XOf(const Zombie& z) { return z.go->transform().position().x; }

  Squash* MakeSquash(int col) {
    Squash* s = MakeInstant<Squash>();
    s->findZombie = &boom;
    s->range = 1;
    s->actionTime = 0.5f;
    s->destroyTime = 1;
    Plant(s, 2, col);
    return s;
  }
  Chomper* MakeChomper(int col) {
    Chomper* c = MakeInstant<Chomper>(ChomperMachine());
    c->chompSound = &chomp;
    c->eatRange = 1;
    c->cd = 10;
    Plant(c, 2, col);
    return c;
  }
  PotatoMine* MakeMine(int col) {
    PotatoMine* m = MakeInstant<PotatoMine>();
    m->explodeSound = &boom;
    m->effect = blast;
    m->readyTime = 5;
    m->range = 0.5f;
    m->destroyTime = 1;
    Plant(m, 2, col);
    return m;
  }
};

TEST_F(MeleePlantsTest, SquashJumpsOnTheNearestZombieEitherSideAndCrushesOnlyThatOne) {
  Zombie ahead = StillZombie(2, X(4) + 0.9f);
  Zombie passed = StillZombie(2, X(4) - 0.6f);  // already walked past it, but nearer
  Zombie outside = StillZombie(2, X(4) - 1.1f);
  Zombie other = StillZombie(1, X(4));
  Squash* s = MakeSquash(4);
  Ref<GameObject> squash(&s->gameObject());
  engine.Step();
  EXPECT_FLOAT_EQ(s->transform().position().x, XOf(passed));
  EXPECT_EQ(model().map[2][4].get(), squash.get());  // its cell stays where it was planted
  EXPECT_EQ(Plays(boom), 1);
  // The target walks off before the crush: it is crushed wherever it is.
  passed.move->speed = 1;
  RunFor(0.45);
  EXPECT_TRUE(Alive(passed));
  RunFor(0.1);
  EXPECT_FALSE(passed.ref);  // eaten whole: no body left
  EXPECT_TRUE(Alive(ahead));
  EXPECT_TRUE(Alive(outside));
  EXPECT_TRUE(Alive(other));
  EXPECT_EQ(Plays(boom), 1);  // it jumps once
  RunFor(1);
  EXPECT_FALSE(squash);
  EXPECT_FALSE(model().map[2][4]);
}

TEST_F(MeleePlantsTest, SquashMissesATargetThatIsGoneButStillDies) {
  struct Case {
    const char* what;
    bool destroyed;  // else only killed: its body stands for its fall and is crushed
  };
  for (const Case& c : {Case{"killed", false}, Case{"destroyed", true}}) {
    Zombie z = StillZombie(2, X(3) + 0.5f);
    Ref<GameObject> squash(&MakeSquash(3)->gameObject());
    engine.Step();
    if (c.destroyed)
      Destroy(z.go);
    else
      z.healthy->Damage(1000);
    RunFor(0.3);
    EXPECT_TRUE(static_cast<bool>(z.ref) != c.destroyed) << c.what;
    RunFor(0.3);
    EXPECT_FALSE(z.ref) << c.what;  // a killed body would stand for 2 s
    RunFor(1);
    EXPECT_FALSE(squash) << c.what;
    model().Clear();
  }
}

TEST_F(MeleePlantsTest, APlantThatIsNotPlantedNeverActs) {
  StillZombie(2, 0.0f);
  MakeInstant<Squash>()->range = 5;
  MakeInstant<Chomper>(ChomperMachine())->eatRange = 5;
  MakeInstant<PotatoMine>()->range = 5;
  RunFor(8);
  EXPECT_EQ(model().zombieList[2].size(), 1u);
}

TEST_F(MeleePlantsTest, ChomperSwallowsAllInReachWhenItsBiteEndsThenChewsForItsTime) {
  Chomper* c = MakeChomper(2);
  Animator* a = AnimatorOf(c);
  Zombie front = StillZombie(2, X(2) + 0.3f);
  Zombie reach = StillZombie(2, X(2) + 1.0f);
  Zombie beside = StillZombie(2, X(2) - 0.1f);
  Zombie far = StillZombie(2, X(2) + 1.2f);
  engine.Step();
  RunFor(0.1);
  EXPECT_EQ(a->currentState(), "bite");
  EXPECT_TRUE(Alive(front));  // nothing is swallowed before the bite ends
  RunFor(0.5);
  EXPECT_FALSE(front.ref);
  EXPECT_FALSE(reach.ref);
  EXPECT_TRUE(Alive(beside));
  EXPECT_TRUE(Alive(far));
  EXPECT_TRUE(c->chewing());
  EXPECT_EQ(Plays(chomp), 0);
  // While it chews, a zombie in reach is safe; after cd from the bite's end it bites again.
  far.move->speed = 1;
  RunFor(0.3);
  far.move->speed = 0;
  EXPECT_EQ(Plays(chomp), 1);  // 0.6 s after the bite began
  const double bitEnd = 0.5 + 2 * kDt;
  StepTo(bitEnd + 9.9);
  EXPECT_TRUE(Alive(far));
  EXPECT_TRUE(c->chewing());
  EXPECT_EQ(a->currentState(), "chew");
  StepTo(bitEnd + 10.2);
  EXPECT_FALSE(c->chewing());
  EXPECT_EQ(a->currentState(), "bite");
  RunFor(0.6);
  EXPECT_FALSE(far.ref);
}

TEST_F(MeleePlantsTest, ChomperWhoseZombieLeftCancelsAndBitesAgainNextFrame) {
  Chomper* c = MakeChomper(2);
  Zombie z = StillZombie(2, X(2) + 0.9f);
  engine.Step();
  z.move->speed = -1;  // walks back out of reach during the bite
  RunFor(0.55);
  EXPECT_TRUE(Alive(z));
  EXPECT_FALSE(c->chewing());
  EXPECT_EQ(Plays(chomp), 0);
  RunFor(0.1);
  EXPECT_EQ(Plays(chomp), 1);  // the sound comes whether or not the bite found anyone
  z.go->transform().SetPosition({X(2) + 0.5f, z.go->transform().position().y, 0});
  z.move->speed = 0;
  RunFor(0.6);
  EXPECT_FALSE(z.ref);  // it tried again as soon as the empty bite ended
}

TEST_F(MeleePlantsTest, PotatoMineUnarmedIsEatenArmedSwallowsBothSidesOfItsBand) {
  // Unarmed: a zombie on top of it is safe and bites it like any plant.
  {
    PotatoMine* m = MakeMine(3);
    m->GetComponent<PlantHealthy>()->hp = 50;
    Ref<GameObject> unarmed(&m->gameObject());
    Zombie z = StillZombie(2, X(3));
    RunFor(4.9);
    EXPECT_FALSE(unarmed);
    EXPECT_TRUE(Alive(z));
    RunFor(1);
    EXPECT_TRUE(Alive(z));
    EXPECT_EQ(Plays(boom), 0);
    Destroy(z.go);
    model().Clear();
    engine.Step();
  }
  PotatoMine* m = MakeMine(5);
  m->GetComponent<PlantHealthy>()->hp = 100000;  // outlasts the bites while it arms
  Ref<GameObject> mine(&m->gameObject());
  const double planted = Now();
  const float mx = m->transform().position().x;  // 2.5: both band ends are exact
  Zombie left = StillZombie(2, mx - 0.5f);
  Zombie right = StillZombie(2, mx + 0.5f);
  Zombie past = StillZombie(2, mx + 0.55f);
  Zombie other = StillZombie(1, X(5));
  StepTo(planted + 4.9);
  EXPECT_TRUE(Alive(left));
  StepTo(planted + 5.1);
  EXPECT_FALSE(left.ref);
  EXPECT_FALSE(right.ref);
  EXPECT_TRUE(Alive(past));
  EXPECT_TRUE(Alive(other));
  EXPECT_EQ(Plays(boom), 1);
  // The spent mine keeps its cell for destroyTime, then dies; a zombie arriving then is safe.
  past.go->transform().SetPosition({X(5), past.go->transform().position().y, 0});
  RunFor(0.8);
  EXPECT_TRUE(mine);
  EXPECT_TRUE(model().map[2][5]);
  RunFor(0.3);
  EXPECT_FALSE(mine);
  EXPECT_FALSE(model().map[2][5]);
  EXPECT_TRUE(Alive(past));
  EXPECT_EQ(Plays(boom), 1);
}

}  // namespace
}  // namespace game
