/*
 * Tests plants that burn a fuse once planted and then go off: whom the blast reaches, what it
 * leaves in the cell, and what being eaten or asleep does to it. The helpers build a plant, fill
 * in its fields and plant it; a test then moves the engine's clock to either side of the fuse's
 * end, 1 s here. Results are read from the shared model's zombie lists and cell map, from the
 * count of sounds played and from the engine's objects by name. A blown-up zombie leaves its row's
 * list at once while its body may stay, so Alive and z.ref can disagree.
 */
#include "plants/explosive_plants.h"

#include <functional>

#include "plants/instant_fixture.h"
#include "plants/plant_sleep.h"

namespace game {
namespace {

using testing::InstantFixture;
using testing::Zombie;

class ExplosivePlantsTest : public InstantFixture {
 protected:
  template <class C>
  C* Fused(int row, int col, float delay = 1) {
    // MakeInstant has already woken the component, but its fuse waits for planting, so the fields
    // set here are in place before time counts.
    C* c = MakeInstant<C>();
    c->explodeSound = &boom;
    c->effect = blast;
    c->delayTime = delay;
    Plant(c, row, col);
    return c;
  }
  CherryBomb* Cherry(int row, int col, float range) {
    CherryBomb* c = Fused<CherryBomb>(row, col);
    // Set after planting, which is soon enough: no frame runs between the two, and the blast is a
    // whole fuse away. Doom and Ice rely on the same.
    c->explodeRange = range;
    return c;
  }
  DoomShroom* Doom(int row, int col) {
    DoomShroom* d = Fused<DoomShroom>(row, col);
    d->crater = hole;
    return d;
  }
  IceShroom* Ice(int atk, float frozen, float slow) {
    IceShroom* i = Fused<IceShroom>(2, 2);
    i->atk = atk;
    i->frozenTime = frozen;
    i->speedDownTime = slow;
    return i;
  }
};

TEST_F(ExplosivePlantsTest, EachBlowsUpOnceWhenItsFuseHasBurntLeavingItsCellEmpty) {
  // Lambdas, not ready plants: a plant must be made inside its own round, after the events are
  // cleared, or all four fuses would burn together in one cell.
  const std::vector<std::pair<const char*, std::function<Component*()>>> kinds = {
      {"cherry", [&] { return Cherry(2, 4, 1.5f); }},
      {"jalapeno", [&] { return Fused<Jalapeno>(2, 4); }},
      {"doom", [&] { return Fused<DoomShroom>(2, 4); }},  // no crater template: nothing left
      {"ice", [&] { return Fused<IceShroom>(2, 4); }},
  };
  for (const auto& [name, make] : kinds) {
    AudioSystem::Get()->ClearEvents();
    Zombie z = StillZombie(2, StageMap::GetPlantPos(2, 4).x + 0.4f);
    Ref<GameObject> plant(&make()->gameObject());
    // The 1 s fuse is bracketed: nothing at 0.98 s, everything done by 1.03 s.
    StepTo(Now() + 0.98);
    EXPECT_TRUE(plant) << name;
    EXPECT_EQ(Plays(boom), 0) << name;
    RunFor(0.05);
    EXPECT_FALSE(plant) << name;
    EXPECT_FALSE(model().map[2][4]) << name;
    EXPECT_EQ(Plays(boom), 1) << name;
    EXPECT_EQ(Objects("Blast"), 1) << name;
    // Long enough for the blast object to remove itself; a second explosion would also have shown
    // by now.
    RunFor(2);
    EXPECT_EQ(Objects("Blast"), 0) << name;
    // The body of a zombie that was killed may already have gone by itself, so the reference is
    // asked before z.go is used.
    if (z.ref) Destroy(z.go);
    model().Clear();
    engine.Step();
  }
}

TEST_F(ExplosivePlantsTest, APlantEatenDuringItsFuseNeverExplodes) {
  // Half a unit away with a range of 2: this zombie would surely die if the bomb still went off.
  Zombie z = StillZombie(1, StageMap::GetPlantPos(1, 3).x + 0.5f);
  CherryBomb* c = Cherry(1, 3, 2);
  RunFor(0.5);
  // 1000 against the fixture's 300 hp kills the plant at 0.5 s, halfway through its fuse. The run
  // then goes on to 2.5 s, well past the moment of the blast.
  c->GetComponent<PlantHealthy>()->Damage(1000);
  RunFor(2);
  EXPECT_TRUE(Alive(z));
  EXPECT_EQ(Plays(boom), 0);
}

// Distance is measured in the plane, not along the row. Rows lie 1 apart, so one row off with dx
// 1.2 gives the root of 1.44 + 1, about 1.56, which is beyond 1.5, while dx 0 gives 1 and is hit.
TEST_F(ExplosivePlantsTest, CherryBombReachesEveryRowUpToItsRadiusBoundIncluded) {
  const float px = StageMap::GetPlantPos(2, 2).x;
  struct Case {
    int row;
    float dx;
    bool blown;
  };
  const Case cases[] = {
      {2, 1.5f, true},    // on the bound
      {2, -1.5f, true},   // behind it, on the bound
      {2, 1.52f, false},  // just past it
      {1, 0.0f, true},    // the row above, straight up
      {3, 1.2f, false},   // 1.56 away
      {0, 0.0f, false},   // two rows up
  };
  std::vector<Zombie> zs;
  for (const Case& c : cases) zs.push_back(StillZombie(c.row, px + c.dx));
  // Guards the test itself: px + 1.5 is rounded as a float, and unless the difference comes back
  // as exactly 1.5 the cases on the bound would prove nothing.
  ASSERT_EQ(zs[0].go->transform().position().x - px, 1.5f);
  Cherry(2, 2, 1.5f);
  RunFor(1.05);
  for (size_t i = 0; i < zs.size(); ++i) {
    EXPECT_EQ(Alive(zs[i]), !cases[i].blown) << "row " << cases[i].row << " dx " << cases[i].dx;
    // Blown up, not eaten: the body stays for its fall.
    EXPECT_TRUE(zs[i].ref);
  }
}

TEST_F(ExplosivePlantsTest, JalapenoBurnsItsWholeRowAlsoOffTheLawnAndNoOtherRow) {
  Zombie near = StillZombie(3, 0.5f);
  Zombie behind = StillZombie(3, -2.5f);
  Zombie street = StillZombie(3, 7.0f);
  Zombie above = StillZombie(2, 1.0f);
  Zombie below = StillZombie(4, 1.0f);
  Fused<Jalapeno>(3, 1);
  RunFor(1.05);
  EXPECT_FALSE(Alive(near));
  EXPECT_FALSE(Alive(behind));
  EXPECT_FALSE(Alive(street));
  EXPECT_TRUE(Alive(above));
  EXPECT_TRUE(Alive(below));
  // The flame lies along the row, at the middle of the lawn whatever the column.
  for (GameObject* go : engine.objects()) {
    if (go->name == "Blast") {
      EXPECT_FLOAT_EQ(go->transform().position().x, Jalapeno::kFlameX);
      EXPECT_FLOAT_EQ(go->transform().position().y, StageMap::GetPlantPos(3, 1).y + 0.5f);
    }
  }
}

TEST_F(ExplosivePlantsTest, TheBlastIsDrawnJustInFrontOfThePlant) {
  CherryBomb* c = Cherry(4, 0, 1);
  // Read before the blast, because the plant and its picture are gone afterwards.
  const int own = c->transform().Find("plant")->GetComponent<SpriteRenderer>()->sortingOrder;
  RunFor(1.05);
  int seen = 0;
  for (GameObject* go : engine.objects()) {
    if (go->name != "Blast") continue;
    ++seen;
    EXPECT_EQ(go->GetComponent<SpriteRenderer>()->sortingOrder, own + 1);
  }
  // Without this count the loop would pass even if no blast had been drawn.
  EXPECT_EQ(seen, 1);
}

TEST_F(ExplosivePlantsTest, DoomShroomClearsTheLawnAndItsCraterHoldsTheCellForItsTime) {
  std::vector<Zombie> zs;
  for (int row = 0; row < 5; ++row) {
    // Two zombies a row, one over the grid and one to the right of its last column, so the blast
    // has to reach beyond the cells.
    zs.push_back(StillZombie(row, 4.0f));
    zs.push_back(StillZombie(row, 6.5f));
  }
  Doom(1, 6);
  RunFor(1.05);
  for (const Zombie& z : zs) EXPECT_FALSE(Alive(z));
  GameObject* crater = model().map[1][6].get();
  ASSERT_NE(crater, nullptr);
  EXPECT_EQ(crater->name, "Hole");
  EXPECT_EQ(crater->transform().position(), StageMap::GetPlantPos(1, 6));
  // Never planted, so it takes up no cell and only serves to ask whether one is free.
  PlantGrow* probe = MakePlant(-1, 0, 100)->GetComponent<PlantGrow>();
  // The time the crater entered the cell, when the 1 s fuse ended. With its leftTime of 20 it goes
  // at 21 s, so the cell is still refused at 20.9 and accepted at 21.1.
  const double planted = 1.0;
  struct Check {
    double at;
    bool accepts;
  };
  for (const Check& c :
       {Check{2, false}, Check{planted + 19.9, false}, Check{planted + 20.1, true}}) {
    StepTo(c.at);
    EXPECT_EQ(probe->canGrowInMap(1, 6), c.accepts) << "at " << c.at;
  }
  EXPECT_EQ(Objects("Hole"), 0);
}

TEST_F(ExplosivePlantsTest, ZombiesWalkPastACrater) {
  Doom(2, 3);
  RunFor(1.05);
  // Made after the blast, which would have killed it. At speed 0.5 it covers 1 unit in 2 s, from
  // 0.3 right of the crater to 0.7 left of it; a zombie that stopped to eat would not get past the
  // -0.5 mark.
  Zombie z = MakeZombie(2, StageMap::GetPlantPos(2, 3).x + 0.3f);
  z.move->speed = 0.5f;
  RunFor(2);
  EXPECT_LT(z.go->transform().position().x, StageMap::GetPlantPos(2, 3).x - 0.5f);
  EXPECT_TRUE(model().map[2][3]);
}

TEST_F(ExplosivePlantsTest, IceShroomHitsThenFreezesThenSlowsEveryZombieOnTheLawn) {
  std::vector<Zombie> zs;
  for (int row = 0; row < 5; ++row) {
    zs.push_back(MakeZombie(row, 4.0f, 100));
    zs.back().move->speed = 0.2f;
  }
  Zombie weak = MakeZombie(3, 5.0f, 15);  // the hit kills it: it still stands frozen
  Ice(20, 4, 2);
  StepTo(1.0);
  const Zombie& z = zs[2];
  const float before = z.go->transform().position().x;
  engine.Step();  // the blast
  // The hit comes off first: 100 - 20 leaves 80, and the weak zombie's 15 does not cover it.
  for (const Zombie& each : zs) EXPECT_EQ(each.healthy->hp, 80);
  EXPECT_FALSE(Alive(weak));
  EXPECT_NE(weak.state->stateBits() & 4, 0);
  EXPECT_NE(weak.state->stateBits() & 1, 0);
  // Speed over each stretch after the blast: standing, half, full.
  struct Stretch {
    double from, to;
    float speed;
  };
  const double blast = Now();
  // The slowdown follows the freeze instead of running beside it: 4 s standing, then 2 s at half
  // of 0.2, then full speed from 6 s on. Run side by side, it would be over before the zombie
  // moved again and the middle stretch would show 0.2. Each stretch keeps 0.1 s clear of the
  // changes.
  for (const Stretch& s :
       {Stretch{0.1, 3.9, 0}, Stretch{4.1, 5.9, 0.1f}, Stretch{6.1, 7.9, 0.2f}}) {
    StepTo(blast + s.from);
    const float x0 = z.go->transform().position().x;
    StepTo(blast + s.to);
    const float x1 = z.go->transform().position().x;
    EXPECT_NEAR((x0 - x1) / (s.to - s.from), s.speed, 0.01) << "from " << s.from;
  }
  EXPECT_LE(z.go->transform().position().x, before);
}

TEST_F(ExplosivePlantsTest, AMushroomPlantedByDaySleepsOnItsFuseUntilACoffeeBeanWakesIt) {
  struct Case {
    bool day;
    double wokenAt;  // 0: never
    // Seconds from planting to the blast, negative for no blast. The fuse goes on burning during
    // sleep, so a plant woken at 4 s goes off at once and not a further second later.
    double blastAfter;
  };
  for (const Case& c : {Case{false, 0, 1}, Case{true, 0, -1}, Case{true, 4, 4}}) {
    SCOPED_TRACE(c.day ? "day" : "night");
    model().Clear();
    model().inDay = c.day;
    Zombie z = StillZombie(0, 5.0f);
    PlantSleep* sleep = nullptr;
    // The sleep part must be added before the plant is woken, hence the callback; it also sets the
    // outer pointer before MakeInstant returns. No sound, effect or crater is given, so the zombie
    // alone shows whether the blast came.
    DoomShroom* d = MakeInstant<DoomShroom>(Controller(), [&](DoomShroom* doom) {
      sleep = Add<PlantSleep>(&doom->gameObject());
      sleep->stopBehaviour = {Ref<Component>(doom)};
    });
    d->delayTime = 1;
    const double planted = Now();
    Plant(d, 2, 2);
    if (c.wokenAt > 0) {
      StepTo(planted + c.wokenAt);
      sleep->WakeUp(30);
    }
    // Without a blast the check is made around 6 s. In the woken case 3.95 s is already past, so
    // the zombie is looked at right after WakeUp, before another frame.
    StepTo(planted + (c.blastAfter > 0 ? c.blastAfter : 6) - 0.05);
    EXPECT_TRUE(Alive(z));
    RunFor(0.1);
    EXPECT_EQ(Alive(z), c.blastAfter < 0);
    if (z.ref) Destroy(z.go);
    // A mushroom that slept through still stands in its cell and must go before the next case
    // plants there.
    if (model().map[2][2]) Destroy(model().map[2][2].get());
    engine.Step();
  }
  model().inDay = true;
}

}  // namespace
}  // namespace game
