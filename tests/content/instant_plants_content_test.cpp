// The plants that act once, from their real templates: planted into a pumpkin shell, and the
// doom- and ice-shroom on a day lawn, asleep until a coffee bean wakes them.
#include <gtest/gtest.h>

#include "cards/plant_grow.h"
#include "content/content_fixture.h"
#include "core/game_model.h"
#include "core/stage_map.h"
#include "plants/pumpkin_grow.h"
#include "platform/drawing/animator.h"
#include "zombies/abnormal_state.h"
#include "zombies/zombie_healthy.h"
#include "zombies/zombie_move.h"

namespace game {
namespace {

using testing::Content;

constexpr int kRow = 2, kCol = 3;

class InstantPlantTemplates : public Content {
 protected:
  GameModel& Model() { return GameModel::GetInstance(); }
  GameObject* Cell() { return Model().map[kRow][kCol].get(); }

  // A zombie standing in the row, `dx` right of the cell, listed as the spawner would.
  Ref<GameObject> Zombie(float dx) {
    const Vec3 at = StageMap::GetPlantPos(kRow, kCol);
    GameObject* z = Make("zombie_basic", {at.x + dx, at.y - 0.2f, 0});
    z->GetComponent<ZombieMove>()->row = kRow;
    z->GetComponent<ZombieMove>()->speed = 0;
    Model().zombieList[kRow].push_back(z);
    return z;
  }
  bool Listed(const Ref<GameObject>& z) {
    return z && GameModel::Contains(Model().zombieList[kRow], z.get());
  }
  // Its hit points while it stands; 0 once it is gone.
  static int Hp(const Ref<GameObject>& z) { return z ? z->GetComponent<ZombieHealthy>()->hp : 0; }
  GameObject* PlantInCell(const char* name) {
    GameObject* go = Make(name, StageMap::GetPlantPos(kRow, kCol));
    auto* grow = go->GetComponent<PlantGrow>();
    EXPECT_TRUE(grow->canGrowInMap(kRow, kCol)) << name;
    grow->grow(kRow, kCol);
    return go;
  }
  void ClearLawn() {
    for (GameObject* go : engine.objects()) engine.Destroy(go);
    engine.Step();
    Model().Clear();
  }
};

// What a plant that acts once leaves in a shell's cell when it has acted.
enum class Leaves { BareShell, ShellAroundIt, Crater };

TEST_F(InstantPlantTemplates, PlantedIntoAShellEachActsAndTheCellKeepsWhatTheShellHolds) {
  struct Case {
    const char* plant;
    float dx;        // where the zombie stands
    double seconds;  // long enough for the plant to act and end
    Leaves leaves;
  };
  for (const Case& c :
       {Case{"cherrybomb", 0.5f, 3, Leaves::BareShell},
        Case{"jalapeno", 3.0f, 3, Leaves::BareShell},
        Case{"potatomine", 0.5f, 17, Leaves::BareShell}, Case{"squash", 0.6f, 3, Leaves::BareShell},
        Case{"chomper", 0.5f, 3, Leaves::ShellAroundIt},
        Case{"doomshroom", 3.0f, 3, Leaves::Crater}}) {
    SCOPED_TRACE(c.plant);
    ClearLawn();
    Model().inDay = false;
    GameObject* shell = PlantInCell("pumpkin");
    Ref<GameObject> shellRef = shell;
    GameObject* plant = PlantInCell(c.plant);
    ASSERT_EQ(shell->GetComponent<PumpkinGrow>()->innerPlant.get(), plant);
    Ref<GameObject> z = Zombie(c.dx);
    RunFor(c.seconds);
    EXPECT_FALSE(Listed(z)) << "the zombie is gone";
    switch (c.leaves) {
      case Leaves::BareShell:
        EXPECT_EQ(Cell(), shell);
        EXPECT_FALSE(shell->GetComponent<PumpkinGrow>()->innerPlant);
        EXPECT_TRUE(Make("peashooter")->GetComponent<PlantGrow>()->canGrowInMap(kRow, kCol))
            << "the bare shell takes the next plant";
        break;
      case Leaves::ShellAroundIt:
        EXPECT_EQ(Cell(), shell);
        EXPECT_EQ(shell->GetComponent<PumpkinGrow>()->innerPlant.get(), plant);
        break;
      case Leaves::Crater: {
        // The blast takes the shell: the crater holds the cell bare, then leaves it empty.
        engine.Step();
        EXPECT_FALSE(shellRef);
        ASSERT_NE(Cell(), nullptr);
        EXPECT_EQ(Cell()->name, "crater");
        EXPECT_FALSE(Make("pumpkin")->GetComponent<PlantGrow>()->canGrowInMap(kRow, kCol));
        EXPECT_FALSE(Make("peashooter")->GetComponent<PlantGrow>()->canGrowInMap(kRow, kCol));
        RunFor(60);
        EXPECT_EQ(Cell(), nullptr);
        break;
      }
    }
  }
}

TEST_F(InstantPlantTemplates, DoomAndIceShroomSleepByDayUntilACoffeeBeanSetsThemOff) {
  struct Case {
    const char* plant;
    bool day;
    bool bean;  // a coffee bean dropped on it after 4 s
    bool goesOff;
  };
  for (const char* plant : {"doomshroom", "iceshroom"}) {
    for (const Case& c : {Case{plant, false, false, true}, Case{plant, true, false, false},
                          Case{plant, true, true, true}}) {
      SCOPED_TRACE(::testing::Message()
                   << c.plant << (c.day ? " by day" : " at night") << (c.bean ? " + bean" : ""));
      ClearLawn();
      Model().inDay = c.day;
      GameObject* mushroom = PlantInCell(c.plant);
      Ref<GameObject> z = Zombie(3.0f);
      const int hp = Hp(z);
      RunFor(4);
      if (c.day) {
        EXPECT_EQ(Cell(), mushroom) << "asleep in its cell";
        EXPECT_TRUE(
            mushroom->transform().Find("plant")->GetComponent<Animator>()->IsInState("sleep"));
        EXPECT_EQ(Hp(z), hp);
      }
      if (c.bean) {
        GameObject* bean = Make("coffeebean", StageMap::GetPlantPos(kRow, kCol));
        ASSERT_TRUE(bean->GetComponent<PlantGrow>()->canGrowInMap(kRow, kCol));
        bean->GetComponent<PlantGrow>()->grow(kRow, kCol);
      }
      RunFor(4);
      const bool wentOff = !Listed(z) || Hp(z) < hp;
      EXPECT_EQ(wentOff, c.goesOff) << "hp " << Hp(z);
      if (c.goesOff && c.plant == std::string("iceshroom")) {
        ASSERT_TRUE(z);
        EXPECT_LT(z->GetComponent<AbnormalState>()->ratio, 1) << "frozen, then slowed";
      }
    }
  }
}

}  // namespace
}  // namespace game
