// The runner and the crate carrier on the real assets: their pace under slow and freeze, how
// many peas fell them, and what reaches a crate carrier's body past its crate.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/content_fixture.h"
#include "core/game_model.h"
#include "core/stage_map.h"
#include "platform/core/engine.h"
#include "platform/loading/prefab.h"
#include "projectiles/bullet.h"
#include "projectiles/lawn_mower.h"
#include "zombies/abnormal_state.h"
#include "zombies/zombie_healthy.h"
#include "zombies/zombie_move.h"

namespace game {
namespace {

constexpr int kRow = 2;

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
                      Pace{"RunnerFrozenStands", "zombie_runner", kFreeze, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Peas fired one after another at a zombie that stands still: how many it takes.
TEST_F(NewZombies, PeasToFellEachKind) {
  struct Case {
    const char* prefab;
    int peas;
  };
  const Case cases[] = {{"zombie_basic", 14}, {"zombie_runner", 11}};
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

}  // namespace
}  // namespace game
