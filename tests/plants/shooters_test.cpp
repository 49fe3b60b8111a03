/*
 * Makes the shooting plants fire at standing zombies and checks which shots appear, where and
 * when. MakeShooter assembles a plant, lets the test fill in the shooter, awakens it and plants
 * it, which switches the shooter on. The peas used here have speed 0, so they do not fly off and
 * can be counted in the model's row lists. Stars are not entered in those lists and are looked up
 * among the engine's objects. Timings are worked out in frames of 1/64 s.
 */
#include "plants/plant_shoot.h"

#include <functional>

#include "plants/split_pea.h"
#include "plants/starfruit.h"
#include "plants/threepeater.h"
#include "projectiles/bullet.h"
#include "projectiles/start_bullet.h"
#include "support/inline_prefab.h"
#include "support/stage_fixture.h"

namespace game {
namespace {

using testing::InlinePrefab;
using testing::StageFixture;
using testing::Zombie;

// A pea that stands where it is made and never reaches anything: shots are counted in the
// row lists.
const Prefab* StillPea() {
  // The order of 7 is replaced on firing: peas show 3001 in row 2, 2001 in row 1 and 1 in row -1,
  // which is 1000 * (row + 1) + 1.
  static const Prefab* p = InlinePrefab("still_pea", R"({"name": "Pea", "components": [
      {"type": "SpriteRenderer", "sortingOrder": 7}, {"type": "SearchZombie"},
      {"type": "Bullet", "atk": 20, "speed": 0, "range": 0}]})");
  return p;
}

class ShooterTest : public StageFixture {
 protected:
  void SetUp() override {
    StageFixture::SetUp();
    testing::MakeStageCamera(engine);
  }

  // A plant with shooter T in [row, col], set up by `configure` before it wakes; planted (so
  // "AfterGrow" switches it on) unless `plant` is false.
  template <class T>
  T* MakeShooter(int row, int col, const std::function<void(T&)>& configure, bool plant = true) {
    GameObject* go = engine.CreateObject("Shooter");
    Add<SpriteRenderer>(Child(go, "plant"));
    Add<PlantGrow>(go);
    Add<PlantHealthy>(go)->hp = 300;
    Add<PlantSpriteDisplay>(go);
    Add<SearchZombie>(go);
    T* shooter = Add<T>(go);
    // Filled in before Awaken so that start-up work sees the settings; Starfruit, for one, has its
    // directions scaled to length 1 by the time this method returns.
    configure(*shooter);
    engine.Awaken(*go);
    if (plant) go->GetComponent<PlantGrow>()->grow(row, col);
    return shooter;
  }
  PlantShoot* Peashooter(int row, int col, int shots = 1, bool plant = true) {
    return MakeShooter<PlantShoot>(
        row, col,
        [shots](PlantShoot& s) {
          s.bullets.assign(static_cast<size_t>(shots), StillPea());
          s.bulletOffset = {0.25f, 0.25f, 0};
          s.interval = 0.25f;
          s.cd = 1.5f;
          s.range = 2;
        },
        plant);
  }
  Zombie Standing(int row, float x) {
    Zombie z = MakeZombie(row, x, 100000);
    // Speed 0 keeps the zombie at the distance the test chose.
    z.move->speed = 0;
    return z;
  }
  size_t Shots(int row) const { return GameModel::GetInstance().bulletList[row].size(); }
  Bullet* ShotAt(int row, size_t i) {
    return model().bulletList[row].at(i)->GetComponent<Bullet>();
  }
};

TEST_F(ShooterTest, APeashooterFiresForAZombieAheadInItsRowUpToItsRange) {
  // Both ends of the reach count: a zombie level with the plant (dx 0) and one exactly at range 2
  // draw fire, while one 0.25 beyond either end does not.
  struct Case {
    int row;
    float dx;
    bool fires;
  };
  // The plant stands at x 1.7 (column 4): offsets exact in binary.
  for (Case c : {Case{2, 2, true}, Case{2, 0, true}, Case{2, 2.25f, false}, Case{2, -0.25f, false},
                 Case{1, 1, false}, Case{3, 1, false}}) {
    model().Clear();
    PlantShoot* p = Peashooter(2, 4);
    Standing(c.row, StageMap::GetPlantPos(2, 4).x + c.dx);
    engine.Step();
    EXPECT_EQ(Shots(2), c.fires ? 1u : 0u) << "row " << c.row << " dx " << c.dx;
    engine.Destroy(&p->gameObject());
    engine.Step();
  }
}

TEST_F(ShooterTest, UnplantedOrDisabledItHoldsFireAndItsCooldown) {
  Standing(2, 0.5f);
  PlantShoot* preview = Peashooter(2, 4, 1, false);
  EXPECT_FALSE(preview->enabled());
  RunFor(1);
  EXPECT_EQ(Shots(2), 0u);

  PlantShoot* p = Peashooter(2, 1);
  engine.Step();
  ASSERT_EQ(Shots(2), 1u);
  RunFor(0.5);
  p->SetEnabled(false);
  // After 0.5 s of the 1.5 s cooldown, 1.0 s is left. It must stand still while the shooter is
  // disabled, so once switched on the plant stays silent for 0.99 s and fires within the next 0.05
  // s.
  float left = p->cooldownLeft();
  RunFor(3);
  EXPECT_FLOAT_EQ(p->cooldownLeft(), left);
  EXPECT_EQ(Shots(2), 1u);
  p->SetEnabled(true);
  RunFor(0.99);
  EXPECT_EQ(Shots(2), 1u);
  RunFor(0.05);
  EXPECT_EQ(Shots(2), 2u);
}

TEST_F(ShooterTest, SalvosStartInTheFirstFrameAndThenOneFrameAfterEachCooldownRunsOut) {
  Standing(2, 0.5f);
  Peashooter(2, 1);
  std::vector<uint64_t> fired;
  for (int i = 0; i < 200; ++i) {
    size_t before = Shots(2);
    engine.Step();
    if (Shots(2) > before) fired.push_back(engine.time().frameCount);
  }
  // cd 1.5 is 96 frames: the frame that brings it to 0 does not fire, the next one does.
  EXPECT_EQ(fired, (std::vector<uint64_t>{1, 98, 195}));
}

TEST_F(ShooterTest, ASalvoFiresFromOnePointWithItsIntervalAndEndsWithThePlant) {
  Standing(2, 0.5f);
  PlantShoot* p = Peashooter(2, 1, 2);
  const Vec3 at = StageMap::GetPlantPos(2, 1) + Vec3{0.25f, 0.25f, 0};
  engine.Step();
  ASSERT_EQ(Shots(2), 1u);
  p->transform().SetPosition({0, 0, 0});  // the salvo's point was fixed at its start
  // The interval of 0.25 s is 16 frames. 0.234 s runs 15 of them, and the single step below is the
  // 16th, which fires the second pea.
  RunFor(0.234);
  EXPECT_EQ(Shots(2), 1u);
  engine.Step();
  ASSERT_EQ(Shots(2), 2u);
  for (size_t i = 0; i < 2; ++i) {
    Bullet* b = ShotAt(2, i);
    EXPECT_EQ(b->transform().position(), at);
    EXPECT_EQ(b->row(), 2);
    EXPECT_EQ(b->GetComponent<SpriteRenderer>()->sortingOrder, 3001);
  }

  model().Clear();
  PlantShoot* dying = Peashooter(1, 1, 2);
  Standing(1, 0.5f);
  engine.Step();
  ASSERT_EQ(Shots(1), 1u);
  dying->GetComponent<PlantHealthy>()->Die();
  // This is twice the interval, so a salvo that outlived its plant would have fired its second pea
  // by now.
  RunFor(0.5);
  EXPECT_EQ(Shots(1), 1u);
}

TEST_F(ShooterTest, ASplitPeaShootsBothWaysEachOnItsOwnCooldown) {
  auto split = [this](int row) {
    return MakeShooter<SplitPea>(row, 4, [](SplitPea& s) {
      s.bullet = StillPea();
      s.rightOffset = {0.25f, 0, 0};
      s.leftOffset = {-0.25f, 0, 0};
      s.cd = 1.5f;
      s.range = 2;
    });
  };
  const float x = StageMap::GetPlantPos(0, 4).x;
  split(2);
  Standing(2, x + 1);
  Standing(2, x - 1);
  split(3);
  Standing(3, x);  // level with it: both sides
  split(1);
  Standing(1, x - 1);  // behind only
  engine.Step();
  ASSERT_EQ(Shots(2), 2u);
  // The right-hand pea is fired first, so it comes first in the row's list.
  EXPECT_TRUE(ShotAt(2, 0)->rightward);
  EXPECT_FALSE(ShotAt(2, 1)->rightward);
  EXPECT_FLOAT_EQ(ShotAt(2, 1)->transform().position().x, x - 0.25f);
  EXPECT_EQ(Shots(3), 2u);
  ASSERT_EQ(Shots(1), 1u);
  EXPECT_FALSE(ShotAt(1, 0)->rightward);
}

TEST_F(ShooterTest, AThreepeaterCoversItsRowAndTheTwoBesideItButNotOffTheLawn) {
  auto three = [this](int row) {
    return MakeShooter<Threepeater>(row, 1, [](Threepeater& s) {
      s.bullet = StillPea();
      s.cd = 1.5f;
      s.range = 4;
    });
  };
  struct Case {
    int plantRow, zombieRow;
    bool fires;
  };
  // One zombie in a covered row sets off all three peas, even into rows without a zombie; in rows
  // 0 and 4 one of the three falls outside the lawn.
  for (Case c : {Case{0, 0, true}, Case{0, 1, true}, Case{0, 2, false}, Case{4, 3, true},
                 Case{2, 1, true}, Case{2, 3, true}, Case{2, 4, false}}) {
    model().Clear();
    Threepeater* t = three(c.plantRow);
    Standing(c.zombieRow, 2);
    engine.Step();
    size_t total = 0;
    for (int r = 0; r < 5; ++r) total += Shots(r);
    size_t onLawn = c.plantRow == 2 ? 3 : 2;  // the pea off the lawn is in no list
    EXPECT_EQ(total, c.fires ? onLawn : 0u) << c.plantRow << " / " << c.zombieRow;
    engine.Destroy(&t->gameObject());
    engine.Step();
  }

  model().Clear();
  three(0);
  Standing(1, 2);
  const float y = StageMap::GetPlantPos(0, 1).y;
  engine.Step();
  GameObject* above = nullptr;
  for (GameObject* go : engine.objects())
    if (auto* b = go->GetComponent<Bullet>(); b && b->row() == -1) above = go;
  ASSERT_NE(above, nullptr);
  EXPECT_EQ(above->GetComponent<SpriteRenderer>()->sortingOrder, 1);
  EXPECT_EQ(ShotAt(1, 0)->GetComponent<SpriteRenderer>()->sortingOrder, 2001);
  RunFor(0.25);  // the glide ends within a frame of 0.2 s
  // Rows lie one unit apart, with lower numbers higher up, so the peas end at y + 1, y and y - 1.
  EXPECT_NEAR(above->transform().position().y, y + 1, 0.02);
  EXPECT_NEAR(ShotAt(0, 0)->transform().position().y, y, 1e-4);
  EXPECT_NEAR(ShotAt(1, 0)->transform().position().y, y - 1, 0.02);
}

TEST_F(ShooterTest, AStarfruitFiresFiveStarsForAZombieOfAnyRowWithinItsReach) {
  const Prefab* star = InlinePrefab("star", R"({"name": "Star", "components": [
      {"type": "SpriteRenderer", "sortingOrder": 9}, {"type": "SearchZombie"},
      {"type": "StartBullet", "speed": 0, "range": 0.1}]})");
  Starfruit* fruit = MakeShooter<Starfruit>(2, 4, [star](Starfruit& s) {
    s.bullet = star;
    // {3, 4, 0} has length 5 and becomes {0.6, 0.8, 0}. The zero vector has no direction to keep,
    // so it has to stay zero rather than be divided by its length.
    s.direction = {Vec3{-2, 0, 0}, Vec3{0, 3, 0}, Vec3{0, -1, 0}, Vec3{3, 4, 0}, Vec3{}};
    s.cd = 2;
    s.range = 2.5f;
  });
  EXPECT_EQ(fruit->direction[3], (Vec3{0.6f, 0.8f, 0}));
  EXPECT_EQ(fruit->direction[4], Vec3{});
  const Vec3 at = StageMap::GetPlantPos(2, 4);
  Standing(0, at.x + 2);  // two rows up and 2 along: 2.83 away
  // Half a second without a target in reach must not cost a cooldown: the plant fires in the first
  // frame after a zombie comes close enough.
  RunFor(0.5);
  auto stars = [this] {
    std::vector<StartBullet*> out;
    for (GameObject* go : engine.objects())
      if (auto* s = go->GetComponent<StartBullet>(); s && !go->IsDestroying()) out.push_back(s);
    return out;
  };
  EXPECT_TRUE(stars().empty());
  // The square root of 2 * 2 + 1.5 * 1.5 is exactly 2.5, so the edge of the range counts here too.
  Standing(4, at.x + 1.5f);  // two rows down and 1.5 along: 2.5 away
  engine.Step();
  auto volley = stars();
  ASSERT_EQ(volley.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    // Matching by index relies on the engine listing the stars in the order they were fired.
    EXPECT_EQ(volley[i]->direction, fruit->direction[i]);
    // Unlike peas, stars keep the order given in their prefab.
    EXPECT_EQ(volley[i]->GetComponent<SpriteRenderer>()->sortingOrder, 9);
  }
  for (const auto& list : model().bulletList) EXPECT_TRUE(list.empty());
}

}  // namespace
}  // namespace game
