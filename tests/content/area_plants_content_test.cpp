// The area and contact plant templates on a real lawn: the mushrooms sleep through a day and
// hurt a zombie at night; the spikeweed works either way.
#include "cards/plant_grow.h"
#include "content_fixture.h"
#include "core/stage_map.h"
#include "zombies/zombie_healthy.h"
#include "zombies/zombie_move.h"

namespace game::testing {
namespace {

class AreaPlantTemplates : public Content {
 protected:
  // A zombie of row 2, `dx` right of column 2, where the spawner would list it; standing unless
  // it keeps its template's walk.
  ZombieHealthy* Zombie(float dx, const char* name = "zombie_basic", bool walks = false) {
    const Vec3 at = StageMap::GetPlantPos(2, 2);
    GameObject* z = Make(name, {at.x + dx, at.y, 0});
    z->GetComponent<ZombieMove>()->row = 2;
    if (!walks) z->GetComponent<ZombieMove>()->speed = 0;
    GameModel::GetInstance().zombieList[2].push_back(z);
    return z->GetComponent<ZombieHealthy>();
  }
  void Plant(const char* name) {
    GameObject* go = Make(name);
    auto* grow = go->GetComponent<PlantGrow>();
    ASSERT_TRUE(grow->canGrowInMap(2, 2)) << name;
    grow->grow(2, 2);
  }
};

TEST_F(AreaPlantTemplates, MushroomsSleepByDayAndHurtAtNightTheSpikeWorksAlways) {
  struct Case {
    const char* plant;
    const char* under;  // the plant it is planted onto, if any
    float dx;           // where the zombie stands
    bool sleepsByDay;
  };
  for (Case c : {Case{"fumeshroom", nullptr, 2, true}, Case{"gloomshroom", "fumeshroom", 1, true},
                 Case{"scaredshroom", nullptr, 2.5f, true}, Case{"puffshroom", nullptr, 2, true},
                 Case{"spikeweed", nullptr, 0.2f, false}}) {
    for (bool day : {true, false}) {
      SCOPED_TRACE(::testing::Message() << c.plant << (day ? " by day" : " at night"));
      for (GameObject* go : engine.objects()) engine.Destroy(go);
      engine.Step();
      GameModel::GetInstance().Clear();
      GameModel::GetInstance().inDay = day;
      if (c.under) Plant(c.under);
      Plant(c.plant);
      ZombieHealthy* z = Zombie(c.dx);
      const int hp = z->hp;
      RunFor(4);
      EXPECT_EQ(z->hp < hp, !(day && c.sleepsByDay)) << "hp " << z->hp << " of " << hp;
    }
  }
}

// A spikeweed lies flat: every kind of zombie walks on over it, stabbed on the way, and leaves
// it lying where it was.
TEST_F(AreaPlantTemplates, EveryZombieWalksOverASpikeweedAndIsStabbed) {
  for (const char* zombie : {"zombie_basic", "zombie_cone", "zombie_bucket", "zombie_paper",
                             "zombie_pole", "zombie_runner"}) {
    SCOPED_TRACE(zombie);
    for (GameObject* go : engine.objects()) engine.Destroy(go);
    engine.Step();
    GameModel::GetInstance().Clear();
    Plant("spikeweed");
    ZombieHealthy* z = Zombie(2, zombie, true);
    const int hp = z->hp;
    RunFor(25);
    EXPECT_LT(z->hp, hp);
    EXPECT_LT(z->transform().position().x, StageMap::GetPlantPos(2, 2).x - 1) << "it stopped";
    EXPECT_TRUE(GameModel::GetInstance().map[2][2]) << "the spike was eaten";
  }
}

}  // namespace
}  // namespace game::testing
