// The last line of defence on the real templates: a zombie walking an undefended row either
// meets that row's mower, or walks into the house and loses the stage.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "core/game_tips.h"
#include "core/sun.h"
#include "platform/drawing/render.h"
#include "projectiles/lawn_mower.h"
#include "yard_fixture.h"
#include "zombies/zombie_healthy.h"
#include "zombies/zombie_move.h"

namespace game::e2e_test {

LG_REGISTER_COMPONENT(MenuProbe);

namespace {

constexpr float kMowerX = -2.5f;
constexpr float kHouseLine = -2.4f;

TEST_F(Yard, MowerMeetsTheZombieDrivesOffTheLawnAndTheStageIsWon) {
  Load(true);
  GameObject* mowerObject = GameObject::Find("LawnMower2");
  ASSERT_NE(mowerObject, nullptr);
  Ref<GameObject> mower = mowerObject;
  auto* drive = mowerObject->GetComponent<LawnMower>();
  const float speed = drive->speed;
  ASSERT_GT(speed, 0);

  Ref<GameObject> zombie = WaitForZombie();
  ASSERT_TRUE(zombie);
  float spawnX = zombie->transform().position().x;
  EXPECT_GE(spawnX, 6.2f);
  EXPECT_LE(spawnX, 7.2f);
  EXPECT_FLOAT_EQ(zombie->transform().position().y, kRowY);
  auto* healthy = zombie->GetComponent<ZombieHealthy>();

  // Walk: the zombie comes on alone, the mower waits where it stands.
  float lastZombieX = spawnX;
  while (!drive->started() && Now() < 90) {
    engine.Step();
    ASSERT_TRUE(zombie) << "the zombie died before the mower started";
    float x = zombie->transform().position().x;
    EXPECT_LE(x, lastZombieX + 1e-5f);
    lastZombieX = x;
    ASSERT_FLOAT_EQ(mower->transform().position().x, kMowerX) << "the mower moved unstarted";
  }
  ASSERT_TRUE(drive->started()) << "zombie at x " << lastZombieX << " after " << Now() << " s";
  float gap = lastZombieX - kMowerX;
  EXPECT_GE(gap, 0);
  EXPECT_LE(gap, 0.2f + 1e-4f) << "started while the zombie was still " << gap << " away";
  EXPECT_EQ(Played("mower"), 1);

  // Drive: it moves right at its speed, takes the zombie out of the row and leaves past 5.6.
  float lastMowerX = kMowerX;
  float killedAt = NAN;
  while (mower && Now() < 100) {
    engine.Step();
    if (!mower) break;
    float x = mower->transform().position().x;
    EXPECT_NEAR(x - lastMowerX, speed / 60.0f, 1e-4f);
    lastMowerX = x;
    if (std::isnan(killedAt) && healthy && zombie && healthy->hp <= 0) killedAt = x;
  }
  EXPECT_FALSE(mower) << "the mower is still on the lawn at x " << lastMowerX;
  EXPECT_GT(lastMowerX, 5.6f - speed / 60.0f);  // its last frame alive took it past 5.6
  EXPECT_LE(lastMowerX, 5.6f + 1e-4f);
  ASSERT_FALSE(std::isnan(killedAt)) << "the zombie survived the mower";
  EXPECT_LE(std::abs(killedAt - lastZombieX), 0.2f + speed / 60.0f);
  EXPECT_TRUE(Model().zombieList[kRow].empty() || !Model().zombieList[kRow].front());
  EXPECT_EQ(Played("mower"), 1);

  // Nobody reached the house, and once the lawn is found clear the stage is won.
  engine.Run(60 * 6);
  EXPECT_FALSE(zombie) << "the body should be gone 2 s after the hit";
  EXPECT_EQ(engine.activeScene(), "Map");  // the won stage moved on to the stage map
  EXPECT_EQ(Played("music_lose"), 0);
  EXPECT_EQ(Played("music_win"), 1);
  EXPECT_EQ(store.GetInt("Level", 0), 2);
}

TEST_F(Yard, WithoutAMowerTheZombieWalksInAndTheStageIsLost) {
  Load(false);
  Ref<GameObject> zombie = WaitForZombie();
  ASSERT_TRUE(zombie);

  // Walk in; sky suns fall meanwhile, and presses on the lawn do not reach the menu button.
  std::set<uint64_t> suns;
  auto noteSuns = [&] {
    int n = 0;
    for (GameObject* go : engine.objects()) {
      if (go->GetComponent<Sun>() && !go->IsDestroying()) {
        suns.insert(go->id());
        ++n;
      }
    }
    return n;
  };
  float lastX = zombie->transform().position().x;
  bool pressed = false;
  while (!Controller().hasLostGame && Now() < 90) {
    if (!pressed && Now() > 20) {
      PressWorld({3.8f, 2.0f, 0});
      pressed = true;
    }
    engine.Step();
    noteSuns();
    ASSERT_TRUE(zombie);
    if (!Controller().hasLostGame) lastX = zombie->transform().position().x;
  }
  ASSERT_TRUE(Controller().hasLostGame) << "zombie at x " << lastX << " after " << Now() << " s";
  EXPECT_EQ(MenuClicks(), 0);
  EXPECT_FALSE(suns.empty()) << "no sky sun fell before the loss";
  float x = zombie->transform().position().x;
  EXPECT_LT(x, kHouseLine);
  // The controller updates before the zombie it created, so it sees a crossing one frame late.
  float step = zombie->GetComponent<ZombieMove>()->speed / 60.0f;
  EXPECT_GE(lastX, kHouseLine - step - 1e-5f) << "lost too late";
  EXPECT_FLOAT_EQ(zombie->transform().position().y, kRowY);

  auto* label = GameObject::Find("GameLabel")->GetComponent<SpriteRenderer>();
  auto lostShown = [&] {
    return label->enabled() && label->sprite && label->sprite->name == "label_lost";
  };
  EXPECT_TRUE(lostShown());
  ASSERT_NE(label->sprite, nullptr);
  EXPECT_FALSE(label->sprite->missing) << "the lost label was not generated";
  EXPECT_EQ(Played("music_lose"), 1);

  // Afterwards: the label stays, the music is not repeated, no new sun falls and the old ones
  // fade out.
  std::set<uint64_t> before = suns;
  engine.Run(60 * 14);
  EXPECT_TRUE(lostShown());
  EXPECT_EQ(Played("music_lose"), 1);
  EXPECT_EQ(Played("music_win"), 0);
  EXPECT_EQ(noteSuns(), 0);
  EXPECT_EQ(suns, before) << "a sky sun fell after the loss";
  EXPECT_FALSE(store.HasKey("Level"));

  // A press anywhere now acts on the menu button.
  PressWorld({0.5f, -1.0f, 0});
  engine.Step();
  EXPECT_EQ(MenuClicks(), 1);
}

// At a coarse step the mower drives its whole reach and more in one frame: the zombie it
// started for is inside that drive, not ahead of it.
class CoarseYard : public Yard {
 protected:
  CoarseYard() : Yard(0.05) {}
};

TEST_F(CoarseYard, MowerHitsTheZombieItDrivesPast) {
  Load(true);
  Ref<GameObject> mower = GameObject::Find("LawnMower2");
  Ref<GameObject> zombie = WaitForZombie();
  ASSERT_TRUE(zombie);
  auto* healthy = zombie->GetComponent<ZombieHealthy>();
  auto* drive = mower->GetComponent<LawnMower>();
  while (!drive->started() && Now() < 90) engine.Step();
  ASSERT_TRUE(drive->started());
  engine.Step();  // one drive of 0.2, the reach
  EXPECT_LE(healthy->hp, 0) << "mower at x " << mower->transform().position().x << ", zombie at "
                            << zombie->transform().position().x;
  engine.Run(20 * 20);
  EXPECT_FALSE(mower);
  EXPECT_EQ(engine.activeScene(), "Map");  // won, not lost
  EXPECT_EQ(Played("music_win"), 1);
}

}  // namespace
}  // namespace game::e2e_test
