// The runner, the crate carrier and the hopper on the real assets: their pace under slow and
// freeze, how many peas fell them, what reaches a crate carrier's body past its crate, and
// when and where a hopper hops.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "cards/plant_grow.h"
#include "content/content_fixture.h"
#include "core/game_model.h"
#include "core/stage_map.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/drawing/animator.h"
#include "platform/loading/prefab.h"
#include "projectiles/bullet.h"
#include "projectiles/lawn_mower.h"
#include "zombies/abnormal_state.h"
#include "zombies/crate_zombie_healthy.h"
#include "zombies/hopper_zombie.h"
#include "zombies/zombie_healthy.h"
#include "zombies/zombie_move.h"

namespace game {
namespace {

constexpr int kRow = 2;

bool Played(const std::string& clip) {
  for (const auto& e : AudioSystem::Get()->events())
    if (e.kind == AudioEvent::Kind::Play && e.clip == clip && !e.loop) return true;
  return false;
}

class NewZombies : public testing::Content {
 public:
  // A zombie of kRow at column `col`'s x, in its row list as the spawner leaves it.
  GameObject* Spawn(const char* prefab, int col = 8) {
    GameObject* z = Make(prefab, StageMap::GetPlantPos(kRow, col));
    z->GetComponent<ZombieMove>()->row = kRow;
    GameModel::GetInstance().zombieList[kRow].push_back(z);
    return z;
  }
  // A pea of the row flying right from `x`, as a peashooter fires it.
  void FirePea(float x) {
    GameObject* pea = Make("pea_bullet", {x, StageMap::GetPlantPos(kRow, 0).y, 0});
    pea->GetComponent<Bullet>()->SetRow(kRow);
  }
};

struct Pace {
  const char* name;
  const char* prefab;
  std::function<void(GameObject*)> act;
  float perSecond;  // world units walked per second
};

void PrintTo(const Pace& c, std::ostream* os) { *os << c.name; }

class ZombiePace : public NewZombies, public ::testing::WithParamInterface<Pace> {};

TEST_P(ZombiePace, WalksItsPaceUnderSlowAndFreeze) {
  const Pace& c = GetParam();
  GameObject* z = Spawn(c.prefab);
  engine.Step();
  if (c.act) c.act(z);
  const float x0 = z->transform().position().x;
  RunFor(2);
  EXPECT_NEAR((x0 - z->transform().position().x) / 2, c.perSecond, 0.005f);
}

const auto kSlow = [](GameObject* z) { z->GetComponent<AbnormalState>()->SpeedDown(10, 0.5f); };
const auto kFreeze = [](GameObject* z) { z->GetComponent<AbnormalState>()->FreezeUp(10); };

INSTANTIATE_TEST_SUITE_P(
    Cases, ZombiePace,
    ::testing::Values(Pace{"Basic", "zombie_basic", nullptr, 0.18f},
                      Pace{"RunnerTwiceTheBasic", "zombie_runner", nullptr, 0.36f},
                      Pace{"RunnerSlowedToTheBasicsPace", "zombie_runner", kSlow, 0.18f},
                      Pace{"RunnerFrozenStands", "zombie_runner", kFreeze, 0},
                      Pace{"CrateCarrierIsHeavy", "zombie_crate", nullptr, 0.14f},
                      Pace{"CrateCarrierSlowed", "zombie_crate", kSlow, 0.07f},
                      Pace{"CrateGoneWalksAsABasic", "zombie_crate",
                           [](GameObject* z) { z->GetComponent<ZombieHealthy>()->FrontShot(1100); },
                           0.18f},
                      Pace{"Hopper", "zombie_hopper", nullptr, 0.2f}),
    [](const auto& info) { return std::string(info.param.name); });

// Peas fired one after another at a zombie that stands still: how many it takes.
TEST_F(NewZombies, PeasToFellEachKind) {
  struct Case {
    const char* prefab;
    int peas;
  };
  // The crate soaks 55 peas (and the rest of the 55th) before the body takes its 14.
  const Case cases[] = {{"zombie_basic", 14}, {"zombie_runner", 11}, {"zombie_crate", 69}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prefab);
    GameObject* z = Spawn(c.prefab, 6);
    z->GetComponent<ZombieMove>()->speed = 0;
    auto* healthy = z->GetComponent<ZombieHealthy>();
    int fired = 0;
    while (healthy->hp > 0 && fired < 200) {
      FirePea(z->transform().position().x - 1);
      ++fired;
      RunFor(0.5);
    }
    EXPECT_EQ(fired, c.peas);
    RunFor(3);
    GameModel::GetInstance().Clear();
  }
}

// The mower takes any zombie that reaches it, a runner as surely as a basic one.
TEST_F(NewZombies, TheMowerTakesARunner) {
  GameObject* mower = Make("lawn_mower", {-2.5f, StageMap::GetPlantPos(kRow, 0).y, 0});
  mower->GetComponent<LawnMower>()->row = kRow;
  Ref<GameObject> runner = Spawn("zombie_runner", 0);
  RunFor(2.5);  // a cell's run, and the mower is off
  EXPECT_TRUE(mower->GetComponent<LawnMower>()->started());
  RunFor(2.5);  // and the runner's body gone
  EXPECT_FALSE(runner.get());
}

// What each attack reaches on a crate carrier standing still: the crate, the body, or the
// whole zombie.
struct Reach {
  const char* name;
  const char* plant;  // planted at [row, col]; "lawn_mower" stands left of the row instead
  int row, col;
  float zombieX;  // the zombie stands in kRow
  double seconds;
  bool crateHit, bodyHit;
  bool gone = false;  // blown up, eaten or run over: the zombie's object is gone
  std::function<void(GameObject*)> check = nullptr;
};

void PrintTo(const Reach& c, std::ostream* os) { *os << c.name; }

class CrateReach : public NewZombies, public ::testing::WithParamInterface<Reach> {
 public:
  void SetUp() override {
    NewZombies::SetUp();
    GameModel::GetInstance().inDay = false;  // the mushrooms awake
  }
  void TearDown() override {
    GameModel::GetInstance().inDay = true;
    NewZombies::TearDown();
  }
};

TEST_P(CrateReach, EachAttackReachesWhatItShould) {
  const Reach& c = GetParam();
  if (std::string(c.plant) == "lawn_mower") {
    Make("lawn_mower", {-2.5f, StageMap::GetPlantPos(c.row, 0).y, 0})
        ->GetComponent<LawnMower>()
        ->row = c.row;
  } else {
    GameObject* p = Make(c.plant, StageMap::GetPlantPos(c.row, c.col));
    p->GetComponent<PlantGrow>()->grow(c.row, c.col);
  }
  GameObject* z = Make("zombie_crate", {c.zombieX, StageMap::GetPlantPos(kRow, 0).y, 0});
  z->GetComponent<ZombieMove>()->row = kRow;
  z->GetComponent<ZombieMove>()->speed = 0;
  GameModel::GetInstance().zombieList[kRow].push_back(z);
  Ref<GameObject> ref = z;
  auto* healthy = z->GetComponent<CrateZombieHealthy>();
  RunFor(c.seconds);
  if (c.gone) {
    RunFor(2.5);  // past the body's fall
    EXPECT_FALSE(ref.get());
    return;
  }
  ASSERT_TRUE(ref.get());
  EXPECT_EQ(healthy->crateHp < 1100, c.crateHit) << healthy->crateHp;
  EXPECT_EQ(healthy->hp < 270, c.bodyHit) << healthy->hp;
  if (c.check) c.check(z);
}

const auto kChilled = [](GameObject* z) {
  EXPECT_LT(z->GetComponent<AbnormalState>()->ratio, 1);  // the frost gets through the slats
};

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, CrateReach,
    ::testing::Values(
        Reach{"PeasHitTheCrate", "peashooter", kRow, 1, 2.5f, 4, true, false},
        Reach{"SnowPeasHitTheCrateAndChill", "snowpea", kRow, 1, 2.5f, 4, true, false, false,
              kChilled},
        Reach{"ThreepeatersSideRowsToo", "threepeater", kRow + 1, 1, 2.5f, 4, true, false},
        Reach{"SplitPeasBackShotReachesTheBody", "splitpea", kRow, 6, 2.0f, 4, false, true},
        Reach{"StarsComeInOverTheCrate", "starfruit", kRow + 1, 2, 1.6f, 4, false, true},
        Reach{"FumesPassThroughTheBoards", "fumeshroom", kRow, 2, 2.2f, 4, false, true},
        Reach{"SpikesComeFromBelow", "spikeweed", kRow, 5, 2.5f, 3, false, true},
        Reach{"IceReachesTheBody", "iceshroom", 0, 0, 2.5f, 2, false, true, false,
              [](GameObject* z) { EXPECT_EQ(z->GetComponent<AbnormalState>()->ratio, 0); }},
        Reach{"ACherryBombBlowsItUp", "cherrybomb", kRow, 4, 2.5f, 2, false, false, true},
        Reach{"AChomperSwallowsItCrateAndAll", "chomper", kRow, 4, 2.3f, 2, false, false, true},
        Reach{"TheMowerRunsItOver", "lawn_mower", kRow, 0, -2.35f, 1, false, false, true}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// The crate's last shot breaks it with its own sound, and the carrier walks on bare.
TEST_F(NewZombies, TheCrateBreaksWithItsSoundAndIsGone) {
  GameObject* z = Spawn("zombie_crate", 6);
  z->GetComponent<ZombieMove>()->speed = 0;
  auto* healthy = z->GetComponent<CrateZombieHealthy>();
  auto* animator = z->transform().Find("zombie")->GetComponent<Animator>();
  EXPECT_EQ(animator->GetInteger("crate"), healthy->crateHp);  // the machine starts whole
  engine.Step();
  AudioSystem::Get()->ClearEvents();
  healthy->FrontShot(1090);
  RunFor(0.3);
  EXPECT_EQ(SpriteName(z, "zombie/armor"), "crate_2");
  EXPECT_FALSE(Played("wood_break"));
  healthy->FrontShot(20);  // 10 left: the whole pea goes into the splinters
  EXPECT_EQ(healthy->hp, 270);
  EXPECT_TRUE(Played("wood_break"));
  RunFor(0.1);
  EXPECT_EQ(animator->currentState(), "crate_break");
  RunFor(0.6);
  EXPECT_EQ(animator->currentState(), "walk");
  EXPECT_FALSE(z->transform().Find("zombie/armor")->activeInHierarchy());
  healthy->FrontShot(20);
  EXPECT_EQ(healthy->hp, 250);
}

// A hopper with a fixed 2 s clock, from `row`: where it is after `seconds`.
struct Hop {
  const char* name;
  int row;
  std::function<void(testing::Content&, GameObject*)> act;
  double seconds;
  std::vector<int> rows;  // where it may be by then
};

void PrintTo(const Hop& c, std::ostream* os) { *os << c.name; }

class HopperHops : public NewZombies, public ::testing::WithParamInterface<Hop> {};

TEST_P(HopperHops, HopsToANeighbouringRowWhenItsClockRunsOut) {
  const Hop& c = GetParam();
  GameObject* z = Make("zombie_hopper", StageMap::GetPlantPos(c.row, 7));
  auto* move = z->GetComponent<HopperZombieMove>();
  move->row = c.row;
  move->hopMin = move->hopMax = 2;
  GameModel::GetInstance().zombieList[c.row].push_back(z);
  engine.Step();
  if (c.act) c.act(*this, z);
  RunFor(c.seconds);
  EXPECT_NE(std::find(c.rows.begin(), c.rows.end(), move->row), c.rows.end()) << move->row;
  // Its row list holds it, and only that one.
  for (int r = 0; r < GameModel::ROWS; ++r) {
    const auto& list = GameModel::GetInstance().zombieList[r];
    const bool listed = std::find(list.begin(), list.end(), z) != list.end();
    EXPECT_EQ(listed, r == move->row) << "row " << r;
  }
}

// A wall just ahead of it: it stops there to eat.
void WallAhead(testing::Content&, GameObject* z) {
  const int row = z->GetComponent<ZombieMove>()->row;
  GameObject* wall = Instantiate(Prefab::Load("nutwall"), StageMap::GetPlantPos(row, 6));
  wall->GetComponent<PlantGrow>()->grow(row, 6);
  z->transform().localPosition = StageMap::GetPlantPos(row, 6) + Vec3{0.3f, 0, 0};
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, HopperHops,
    ::testing::Values(
        Hop{"WalksItsRowUntilTheClockRunsOut", 2, nullptr, 1.9, {2}},
        Hop{"FromTheMiddleUpOrDown", 2, nullptr, 2.2, {1, 3}},
        Hop{"FromTheTopRowDown", 0, nullptr, 2.2, {1}},
        Hop{"FromTheBottomRowUp", 4, nullptr, 2.2, {3}},
        Hop{"TwiceInFourSeconds", 0, nullptr, 4.2, {0, 2}},
        Hop{"StaysToEat", 2, WallAhead, 6, {2}},
        Hop{"FrozenItCannotHop", 2,
            [](testing::Content&, GameObject* z) { z->GetComponent<AbnormalState>()->FreezeUp(5); },
            4, {2}},
        Hop{"SlowedItsClockRunsAtHalfSpeed", 2,
            [](testing::Content&, GameObject* z) {
              z->GetComponent<AbnormalState>()->SpeedDown(10, 0.5f);
            },
            3.8, {2}},
        Hop{"SlowedItHopsInTheEnd", 2,
            [](testing::Content&, GameObject* z) {
              z->GetComponent<AbnormalState>()->SpeedDown(10, 0.5f);
            },
            4.2, {1, 3}}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// The hop is seen and heard: its own state on the animator and its spring.
TEST_F(NewZombies, AHopShowsItsArcAndSpring) {
  GameObject* z = Make("zombie_hopper", StageMap::GetPlantPos(2, 7));
  auto* move = z->GetComponent<HopperZombieMove>();
  move->row = 2;
  move->hopMin = move->hopMax = 1;
  GameModel::GetInstance().zombieList[2].push_back(z);
  engine.Step();
  AudioSystem::Get()->ClearEvents();
  RunFor(1.2);
  auto* animator = z->transform().Find("zombie")->GetComponent<Animator>();
  EXPECT_EQ(animator->currentState(), "hop");
  EXPECT_GT(z->transform().Find("zombie")->transform().localPosition.y, 0.1f);
  EXPECT_TRUE(Played("hopper_spring"));
  RunFor(0.5);  // the row shift and the arc are over: it stands on its new row
  EXPECT_NE(move->row, 2);
  EXPECT_NEAR(z->transform().position().y, StageMap::GetPlantPos(move->row, 0).y, 1e-3);
  EXPECT_FLOAT_EQ(z->transform().Find("zombie")->transform().localPosition.y, 0);
}

}  // namespace
}  // namespace game
