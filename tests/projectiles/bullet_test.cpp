/*
 * Drives bullets, fumes and stars through engine frames against zombies that stand still, then
 * reads the results from health, the model's row lists and whether the objects still exist. A test
 * builds the attacker, finishes setting its row, direction or side, places the zombies, and only
 * then steps the engine, because the search and the hit happen during a step. Since an attacker
 * that ends is freed within the frame, tests keep a Ref to it instead of a raw pointer. Expected
 * positions follow from a frame of 1/64 second, so speed 4 moves 1/16 per step.
 */
#include "projectiles/bullet.h"

#include "projectiles/fume_bullets.h"
#include "projectiles/start_bullet.h"
#include "support/inline_prefab.h"
#include "support/stage_fixture.h"

namespace game {
namespace {

using testing::InlinePrefab;
using testing::StageFixture;
using testing::Zombie;

class BulletTest : public StageFixture {
 protected:
  void SetUp() override {
    StageFixture::SetUp();
    // Bullets end on leaving the view, so the tests need a camera that defines one.
    testing::MakeStageCamera(engine);
  }

  // A bullet of `row` at x, as a shooter leaves it: row set, nothing stepped yet.
  template <class T = Bullet>
  T* MakeBullet(int row, float x, float speed = 0, float range = 0.1f, bool withSplash = true) {
    GameObject* go = engine.CreateObject("Pea");
    // Row -1 means off the lawn and has no plant position of its own, so such a bullet borrows row
    // 0's height.
    go->transform().SetPosition({x, StageMap::GetPlantPos(row < 0 ? 0 : row, 0).y, 0});
    Add<SpriteRenderer>(go);
    Add<SearchZombie>(go);
    T* b = Add<T>(go);
    b->atk = 20;
    b->speed = speed;
    b->range = range;
    if (withSplash) b->effect = splash;
    engine.Awaken(*go);
    b->SetRow(row);
    return b;
  }
  // Zero speed keeps the zombie at x, so the offsets a test chose still hold after many frames.
  Zombie Standing(int row, float x, int hp = 100) {
    Zombie z = MakeZombie(row, x, hp);
    z.move->speed = 0;
    return z;
  }
  // An ended bullet's object is freed at the end of the frame, so tests ask its handle.
  static Ref<GameObject> Handle(Bullet* b) { return &b->gameObject(); }
  int Splashes() const {
    int n = 0;
    // Objects already marked for destruction can still be listed, so they are left out of the
    // count.
    for (GameObject* go : engine.objects())
      if (go->name == "Splash" && !go->IsDestroying()) ++n;
    return n;
  }

  const Prefab* splash =
      InlinePrefab("splash", R"({"name": "Splash", "components": [{"type": "SpriteRenderer"}]})");
};

// With range 0.25 a bullet flying right reaches offsets 0 to 0.25, and a reversed one -0.25 to 0,
// ends included. Speed is 0, so the offset under test is the one searched.
TEST_F(BulletTest, HitsOnlyZombiesInItsReachOnTheSideItFlies) {
  struct Case {
    float dx;
    bool reversed;
    bool hit;
  };
  // Offsets exact in binary, so the ends of the reach are tested as such.
  for (Case c : {Case{0.25f, false, true}, Case{0, false, true}, Case{-0.0625f, false, false},
                 Case{0.3125f, false, false}, Case{-0.25f, true, true}, Case{0, true, true},
                 Case{0.0625f, true, false}}) {
    // Drops the previous case's zombies from the row lists, or a survivor could be hit in this
    // case.
    model().Clear();
    Bullet* b = MakeBullet(2, 1, 0, 0.25f);
    Ref<GameObject> pea = Handle(b);
    if (c.reversed) b->Reverse();
    Zombie z = Standing(2, 1 + c.dx);
    Standing(1, 1);  // another row at the same x is never hit
    engine.Step();
    EXPECT_EQ(z.healthy->hp == 80, c.hit) << "dx " << c.dx << " reversed " << c.reversed;
    EXPECT_EQ(!pea, c.hit);
    EXPECT_EQ(model().bulletList[2].size(), c.hit ? 0u : 1u);
    // A bullet that missed is still alive and would carry over into the next case; the step below
    // completes its removal.
    if (pea) engine.Destroy(pea.get());
    engine.Step();
  }
}

// A pea placed by a scene or made from a template that gives its row: in that row's list from
// the start, and it hits there.
TEST_F(BulletTest, ARowGivenByTheTemplateHoldsFromTheStart) {
  const Prefab* placed = InlinePrefab("placed_pea", R"({"name": "Pea", "components": [
      {"type": "SpriteRenderer"}, {"type": "SearchZombie"},
      {"type": "Bullet", "atk": 20, "speed": 2, "range": 0.1, "row": 3}]})");
  GameObject* go = Instantiate(placed, {0, StageMap::GetPlantPos(3, 0).y, 0});
  Zombie z = Standing(3, 0.5f);
  EXPECT_EQ(go->GetComponent<Bullet>()->row(), 3);
  EXPECT_EQ(model().bulletList[3].size(), 1u);
  // At speed 2 the pea covers 1 unit in this time, well past 0.4, where the zombie at 0.5 comes
  // within range 0.1.
  RunFor(0.5);
  EXPECT_EQ(z.healthy->hp, 80);
  EXPECT_TRUE(model().bulletList[3].empty());
}

TEST_F(BulletTest, TheNearerOfTwoTakesTheOneHitAndTheSplashGoesAfterAFifthOfASecond) {
  Bullet* b = MakeBullet(2, 1, 0, 0.5f);
  Ref<GameObject> pea = &b->gameObject();
  // The farther zombie is listed first, so taking the first entry in reach instead of the nearest
  // would fail here.
  Zombie far = Standing(2, 1.4f);
  Zombie near = Standing(2, 1.2f);
  engine.Step();
  EXPECT_EQ(near.healthy->hp, 80);
  EXPECT_EQ(far.healthy->hp, 100);
  EXPECT_FALSE(pea);
  EXPECT_TRUE(model().bulletList[2].empty());
  EXPECT_EQ(Splashes(), 1);
  // The two runs total 0.22 seconds, placing the checks on either side of 0.2.
  RunFor(0.19);
  EXPECT_EQ(Splashes(), 1);
  RunFor(0.03);
  EXPECT_EQ(Splashes(), 0);
}

TEST_F(BulletTest, FliesAlongItsOwnAxisAndAReversedOneFliesLeft) {
  Bullet* right = MakeBullet(1, 0, 4);
  Bullet* left = MakeBullet(3, 0, 4);
  left->Reverse();
  EXPECT_FALSE(left->rightward);
  RunFor(0.5);
  EXPECT_NEAR(right->transform().position().x, 2, 1e-4);
  EXPECT_NEAR(left->transform().position().x, -2, 1e-4);
}

TEST_F(BulletTest, AZombieKilledByTheFirstBulletIsNotFoundByTheSecondInTheSameFrame) {
  Ref<GameObject> first = Handle(MakeBullet(2, 1));
  Ref<GameObject> second = Handle(MakeBullet(2, 1));
  // Health equals one bullet's damage, so the first hit kills. The zombie must leave the row list
  // at once, or the second bullet, at the same spot, would be spent on it too.
  Zombie z = Standing(2, 1.05f, 20);
  engine.Step();
  EXPECT_EQ(z.healthy->hp, 0);
  EXPECT_FALSE(first);
  EXPECT_TRUE(second);
  EXPECT_TRUE(model().zombieList[2].empty());
}

TEST_F(BulletTest, LeavingTheViewEndsItWithItsSplashAndABulletOffTheLawnHitsNothing) {
  Ref<GameObject> out = Handle(MakeBullet(2, 6.3f, 16));  // one frame takes it past 6.43
  Ref<GameObject> plain = Handle(MakeBullet(1, 6.3f, 16, 0.1f, false));
  // Its range of 5 easily covers the zombie at 1.05 on the same height, so only the missing row
  // keeps it from hitting.
  Ref<GameObject> above = Handle(MakeBullet(-1, 1, 0, 5));
  Standing(0, 1.05f);
  // Both bullets start out listed, which makes the empty lists after the step evidence of removal.
  EXPECT_TRUE(model().bulletList[2].size() == 1 && model().bulletList[1].size() == 1);
  engine.Step();
  EXPECT_FALSE(out);
  EXPECT_FALSE(plain);
  EXPECT_EQ(Splashes(), 1);  // the one without an effect ends without a splash
  EXPECT_TRUE(above);
  for (const auto& list : model().bulletList) EXPECT_TRUE(list.empty());
}

TEST_F(BulletTest, ASnowPeaSlowsWhatItHitsAfterTheDamageAndNothingWhenItMisses) {
  auto* hit = MakeBullet<SnowBullet>(2, 1);
  hit->downRatio = 0.5f;
  hit->effectiveTime = 3;
  auto* miss = MakeBullet<SnowBullet>(1, 6.3f, 16);
  miss->downRatio = 0.5f;
  miss->effectiveTime = 3;
  Ref<GameObject> missed = Handle(miss);
  Zombie target = Standing(2, 1.05f);
  Zombie bystander = Standing(1, 7.5f);  // off screen, and the pea leaves before reaching it
  engine.Step();
  EXPECT_EQ(target.healthy->hp, 80);
  EXPECT_FLOAT_EQ(target.state->ratio, 0.5f);
  EXPECT_FALSE(missed);
  EXPECT_FLOAT_EQ(bystander.state->ratio, 1);
  // Slightly longer than the effectiveTime of 3, after which the speed ratio is back at 1.
  RunFor(3.1);
  EXPECT_FLOAT_EQ(target.state->ratio, 1);
}

TEST_F(BulletTest, AStarCrossesRowsAndHitsTheNearestZombieCloserThanItsRange) {
  GameObject* go = engine.CreateObject("Star");
  Add<SpriteRenderer>(go);
  Add<SearchZombie>(go);
  auto* star = Add<StartBullet>(go);
  star->atk = 20;
  star->speed = 4;
  star->range = 0.3f;
  engine.Awaken(*go);
  go->transform().SetPosition({1, -0.4f, 0});
  star->direction = {0, 1, 0};
  Ref<GameObject> ref = go;
  Zombie beside = Standing(1, 1.35f);  // passed 0.35 to the side
  Zombie ahead = Standing(0, 1.1f);    // closer than 0.3 once the star is 1.72 up
  // After 27 frames the star is 1.6875 up, leaving 0.3125 in height and 0.1 sideways to the
  // zombie, about 0.33 apart. The next frame makes it 1.75 up and about 0.27 apart, inside 0.3.
  engine.Run(27);
  EXPECT_EQ(beside.healthy->hp, 100);
  EXPECT_EQ(ahead.healthy->hp, 100);
  engine.Step();
  EXPECT_EQ(ahead.healthy->hp, 80);
  EXPECT_FALSE(ref);

  GameObject* lost = Instantiate(InlinePrefab("star", R"({"name": "Star", "components": [
      {"type": "SearchZombie"}, {"type": "StartBullet", "speed": 8, "range": 0.3}]})"),
                                 {1, 2.9f, 0});
  lost->GetComponent<StartBullet>()->direction = {0, 1, 0};
  Ref<GameObject> lostRef = lost;
  // Two frames at speed 8 lift it by 0.25, from 2.9 to 3.15, and with no zombie around it ends by
  // leaving the view.
  engine.Run(2);
  EXPECT_FALSE(lostRef);
}

TEST_F(BulletTest, FumesHurtEveryZombieTheyCoverOnceAndLingerHarmlessly) {
  // The outer two stand 0.8 to either side of the fume at x 1, half of its attackLength of 1.6.
  Zombie inside[] = {Standing(2, 0.2f), Standing(2, 1), Standing(2, 1.8f)};
  Zombie past = Standing(2, 2.1f);
  Zombie otherRow = Standing(1, 1);
  GameObject* fume = Instantiate(InlinePrefab("fume", R"({"name": "Fume", "components": [
      {"type": "SearchZombie"},
      {"type": "FumeShroomBullet", "atk": 20, "attackLength": 1.6, "destroyTime": 1}]})"),
                                 {1, -0.4f, 0});
  // The template gives no row, so it has to be set before the first step, when the damage is
  // dealt.
  fume->GetComponent<FumeShroomBullet>()->row = 2;
  Ref<GameObject> fumeRef = fume;
  engine.Step();
  for (Zombie& z : inside) EXPECT_EQ(z.healthy->hp, 80);
  EXPECT_EQ(past.healthy->hp, 100);
  EXPECT_EQ(otherRow.healthy->hp, 100);
  // Enters the covered stretch after the damage frame, while the fume still exists, and must stay
  // unhurt.
  Zombie late = Standing(2, 1.1f);
  RunFor(0.5);
  EXPECT_EQ(late.healthy->hp, 100);
  EXPECT_EQ(inside[1].healthy->hp, 80);
  RunFor(0.6);
  EXPECT_FALSE(fumeRef);

  // Empties the lists so that the zombies from the fume half play no part in the radius check.
  model().Clear();
  Zombie up = Standing(1, 1.5f);     // 1.1 away
  Zombie far = Standing(0, 1);       // 2 away
  Zombie below = Standing(3, 0.5f);  // 1.1 away
  // No row is given: this one hits by distance across rows. A zombie one row away and 0.5 aside is
  // sqrt(1 + 0.25), about 1.12, from the centre and so within 1.2.
  Instantiate(InlinePrefab("gloom", R"({"name": "Gloom", "components": [
      {"type": "SearchZombie"},
      {"type": "GloomShroomBullet", "atk": 20, "attackRadius": 1.2, "destroyTime": 1}]})"),
              {1, -0.4f, 0});
  engine.Step();
  EXPECT_EQ(up.healthy->hp, 80);
  EXPECT_EQ(below.healthy->hp, 80);
  EXPECT_EQ(far.healthy->hp, 100);
}

}  // namespace
}  // namespace game
