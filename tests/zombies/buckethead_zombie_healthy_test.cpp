#include "zombies/buckethead_zombie_healthy.h"

#include "support/stage_fixture.h"

namespace game {
namespace {

using testing::StageFixture;
using testing::Zombie;

class BucketheadZombieHealthyTest : public StageFixture {};

// The test looks at hp before each hit: the hit that takes the bucket off still clanks.
TEST_F(BucketheadZombieHealthyTest, HitsClankUntilHpWasAt270OrBelowBeforeTheHit) {
  struct Case {
    int hp;
    std::vector<int> hits;
    int clanks;  // hits that play the bucket's sound; the rest play the plain one
  };
  const Case cases[] = {
      {300, {20, 20, 20, 20}, 2},  // 300 -> 280 -> 260 (still rings) -> 240 plain
      {271, {1, 1, 1}, 1},         // 271 rings, 270 is bucketless
      {270, {5, 5}, 0},
      {1370, {1200, 10}, 1},  // one huge hit straight through the bucket
  };
  AudioClip plain = Clip("plain", 0.25f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hp);
    AudioSystem::Get()->ClearEvents();
    Zombie z = MakeZombie<ZombieMove, ZombieAttack, BucketheadZombieHealthy>(2, 4, c.hp);
    static_cast<BucketheadZombieHealthy*>(z.healthy)->normalSound = &plain;
    for (int val : c.hits) {
      z.healthy->Damage(val);
      engine.Run(20);  // past the hit flash, so every hit is heard on its own
    }
    EXPECT_EQ(Plays(hit), c.clanks);
    EXPECT_EQ(Plays(plain), static_cast<int>(c.hits.size()) - c.clanks);
    Destroy(z.go);
    engine.Step();
    model().Clear();
  }
}

}  // namespace
}  // namespace game
