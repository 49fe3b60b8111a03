#include "projectiles/lawn_mower.h"

#include "support/stage_fixture.h"

namespace game {
namespace {

using testing::StageFixture;
using testing::Zombie;

class LawnMowerTest : public StageFixture {
 protected:
  // A mower at x 0 guarding row 2, driving 4 units a second (1/16 per frame).
  LawnMower* MakeMower() {
    GameObject* go = engine.CreateObject("LawnMower");
    go->transform().SetPosition({0, -0.4f, 0});
    engine.AddComponentRaw(*go, SearchZombie::StaticType());
    auto* m = static_cast<LawnMower*>(engine.AddComponentRaw(*go, LawnMower::StaticType()));
    m->row = 2;
    m->speed = 4;
    m->sound = &mowerSound;
    engine.Awaken(*go);
    mowerRef = go;
    return m;
  }
  Zombie Standing(int row, float x, int hp = 100) {
    Zombie z = MakeZombie(row, x, hp);
    z.move->speed = 0;
    return z;
  }
  float X(LawnMower* m) { return m->transform().position().x; }

  AudioClip mowerSound = Clip("mower", 1);
  Ref<GameObject> mowerRef;
};

TEST_F(LawnMowerTest, StartsOnlyForAZombieOfItsRowFromZeroToTwoTenthsAhead) {
  struct Case {
    int row;
    float x;
    bool starts;
    bool hit;
  };
  // One at the very front (dx 0) is driven past in the first frame, and still hit.
  for (Case c :
       {Case{2, 0.2f, true, true}, Case{2, 0.21f, false, false}, Case{2, 0, true, true},
        Case{2, -0.05f, false, false}, Case{1, 0.1f, false, false}, Case{3, 0.1f, false, false}}) {
    model().Clear();
    LawnMower* m = MakeMower();
    Zombie z = Standing(c.row, c.x);
    engine.Step();
    EXPECT_EQ(m->started(), c.starts) << "row " << c.row << " x " << c.x;
    engine.Run(4);
    EXPECT_EQ(z.healthy->hp <= 0, c.hit) << "row " << c.row << " x " << c.x;
    engine.Destroy(&m->gameObject());
    z.healthy->Eat();
    engine.Step();
  }
}

TEST_F(LawnMowerTest, StandsInItsStartingFrameThenDrivesAndHitsEveryZombieInReach) {
  LawnMower* m = MakeMower();
  Zombie a = Standing(2, 0.1f, 25000);
  Zombie b = Standing(2, 0.2f, 25000);
  Zombie far = Standing(2, 1.0f, 25000);
  engine.Step();
  ASSERT_TRUE(m->started());
  EXPECT_FLOAT_EQ(X(m), 0);
  EXPECT_EQ(a.healthy->hp, 25000);
  engine.Step();
  EXPECT_FLOAT_EQ(X(m), 0.0625f);
  EXPECT_EQ(a.healthy->hp, 15000);  // both hit in the same frame, 10000 each
  EXPECT_EQ(b.healthy->hp, 15000);
  EXPECT_EQ(far.healthy->hp, 25000);
  engine.Step();  // 0.125: survivors in reach are hit again, a (0.1) as it is driven past
  EXPECT_EQ(a.healthy->hp, 5000);
  EXPECT_EQ(b.healthy->hp, 5000);
  engine.Step();  // 0.1875: a is behind the mower now
  EXPECT_EQ(a.healthy->hp, 5000);
  EXPECT_EQ(b.healthy->hp, -5000);
  EXPECT_EQ(Plays(mowerSound), 1);
}

TEST_F(LawnMowerTest, KillsTheRowOnItsWayAndIsGoneInTheFirstFramePastFiveSixTenths) {
  LawnMower* m = MakeMower();
  Zombie near = Standing(2, 0.1f);
  Zombie mid = Standing(2, 3.0f);
  Zombie beyond = Standing(2, 6.5f);  // a fresh zombie right of the lawn
  engine.Step();                      // starts
  engine.Run(89);                     // x = 89/16 = 5.5625
  ASSERT_TRUE(mowerRef);
  EXPECT_FLOAT_EQ(X(m), 5.5625f);
  EXPECT_LE(near.healthy->hp, 0);
  EXPECT_LE(mid.healthy->hp, 0);
  EXPECT_EQ(model().zombieList[2].size(), 1u);  // only the one beyond
  engine.Step();                                // 5.625 > 5.6
  EXPECT_FALSE(mowerRef);
  EXPECT_EQ(beyond.healthy->hp, 100);
}

}  // namespace
}  // namespace game
