// The pumpkin shell over a cell and the upgrade plants that replace another plant, alone or
// inside a shell.
#include <string>

#include "plants/pumpkin_grow.h"
#include "plants/pumpkin_healthy.h"
#include "plants/pumpkin_sprite_display.h"
#include "plants/upgrade_plant_grow.h"
#include "support/after_grow_probe.h"
#include "support/stage_fixture.h"

namespace game {
namespace {

using testing::StageFixture;
using testing::Zombie;

struct Shell {
  GameObject* go = nullptr;
  PumpkinGrow* grow = nullptr;
  PumpkinHealthy* healthy = nullptr;
  SpriteRenderer* front = nullptr;
  SpriteRenderer* back = nullptr;
  Animator* frontAnimator = nullptr;
  Animator* backAnimator = nullptr;
  Ref<GameObject> ref;
};

class PumpkinTest : public StageFixture {
 protected:
  static float PlantX(int col) { return StageMap::GetPlantPos(0, col).x; }

  Shell MakeShell(int hp = 250) {
    Shell s;
    s.go = engine.CreateObject("Pumpkin");
    GameObject* front = Child(s.go, "front");
    GameObject* back = Child(s.go, "back");
    s.front = Add<SpriteRenderer>(front);
    s.back = Add<SpriteRenderer>(back);
    s.frontAnimator = Add<Animator>(front);
    s.backAnimator = Add<Animator>(back);
    s.frontAnimator->controller = s.backAnimator->controller = Controller();
    s.grow = Add<PumpkinGrow>(s.go);
    s.healthy = Add<PumpkinHealthy>(s.go);
    s.healthy->hp = hp;
    Add<PumpkinSpriteDisplay>(s.go);
    engine.Awaken(*s.go);
    s.ref = s.go;
    return s;
  }
  // A plain plant with a tag, planted into [row, col] unless row is -1.
  GameObject* Tagged(const char* tag, int row, int col) {
    PlantHealthy* h = MakePlant(-1, 0, 300);
    h->gameObject().tag = tag;
    if (row >= 0) h->GetComponent<PlantGrow>()->grow(row, col);
    return &h->gameObject();
  }
  // An upgrade plant, not yet planted.
  template <class Grow>
  Grow* MakeUpgrade(const char* target = "") {
    GameObject* go = engine.CreateObject("Upgrade");
    Add<SpriteRenderer>(Child(go, "plant"));
    Add<SpriteRenderer>(Child(go, "shadow"));
    auto* grow = Add<Grow>(go);
    if constexpr (requires { grow->targetPlantTag; }) grow->targetPlantTag = target;
    Add<PlantHealthy>(go)->hp = 300;
    Add<PlantSpriteDisplay>(go);
    Add<AfterGrowProbe>(go);
    engine.Awaken(*go);
    return grow;
  }
  GameObject* Cell(int row, int col) { return model().map[row][col].get(); }
};

TEST_F(PumpkinTest, GoesOverAnEmptyCellOrAPlantAndDrawsItsHalvesAroundThePlant) {
  struct Case {
    const char* name;
    bool plantThere;
    bool pumpkinThere;
    bool holeThere;  // something that holds the cell but is no plant, as a crater
    bool accepted;
  };
  for (const Case& c :
       {Case{"empty", false, false, false, true}, Case{"plant", true, false, false, true},
        Case{"pumpkin", false, true, false, false}, Case{"crater", false, false, true, false}}) {
    SCOPED_TRACE(c.name);
    model().Clear();
    const int row = 2, col = 3;
    GameObject* plant = c.plantThere ? Tagged("Untagged", row, col) : nullptr;
    if (c.pumpkinThere) MakeShell().grow->grow(row, col);
    if (c.holeThere) model().map[row][col] = engine.CreateObject("Crater");
    GameObject* before = Cell(row, col);
    Shell s = MakeShell();
    ASSERT_EQ(s.grow->canGrowInMap(row, col), c.accepted);
    if (!c.accepted) {
      EXPECT_EQ(Cell(row, col), before);
      continue;
    }
    s.grow->grow(row, col);
    EXPECT_EQ(Cell(row, col), s.go);
    EXPECT_EQ(s.grow->innerPlant.get(), plant);
    EXPECT_EQ(s.go->transform().position().x, StageMap::GetPlantPos(row, col).x);
    EXPECT_EQ(s.back->sortingOrder, 2999);
    EXPECT_EQ(s.front->sortingOrder, 3001);
    if (plant) {
      EXPECT_EQ(plant->transform().Find("plant")->GetComponent<SpriteRenderer>()->sortingOrder,
                3000);
    }
  }
  // Off the lawn it never goes.
  EXPECT_FALSE(MakeShell().grow->canGrowInMap(5, 0));
  EXPECT_FALSE(MakeShell().grow->canGrowInMap(0, -1));
}

TEST_F(PumpkinTest, CarriedAndPreviewedShellsOrderAndFadeBothHalves) {
  Shell s = MakeShell();
  auto* display = s.go->GetComponent<SpriteDisplay>();
  ASSERT_TRUE(display);
  display->SetOrder(15000);
  EXPECT_EQ(s.front->sortingOrder, 15000);
  EXPECT_EQ(s.back->sortingOrder, 14999);
  display->SetAlpha(0.6f);
  EXPECT_FLOAT_EQ(s.front->color.a, 0.6f);
  EXPECT_FLOAT_EQ(s.back->color.a, 0.6f);
  auto* pd = s.go->GetComponent<PumpkinSpriteDisplay>();
  pd->frontOrderOffset = 5;
  pd->backOrderOffset = -3;
  display->SetOrderByRow(0);
  EXPECT_EQ(s.front->sortingOrder, 1005);
  EXPECT_EQ(s.back->sortingOrder, 997);
}

TEST_F(PumpkinTest, APlantGoesIntoABareShellLaterAndAShellHoldsOnlyOne) {
  Shell s = MakeShell();
  s.grow->grow(1, 1);
  PlantHealthy* plant = MakePlant(-1, 0, 300);
  auto* grow = plant->GetComponent<PlantGrow>();
  ASSERT_TRUE(grow->canGrowInMap(1, 1));
  grow->grow(1, 1);
  EXPECT_EQ(Cell(1, 1), s.go);
  EXPECT_EQ(s.grow->innerPlant.get(), &plant->gameObject());
  EXPECT_FALSE(MakePlant(-1, 0, 300)->GetComponent<PlantGrow>()->canGrowInMap(1, 1));
}

// Whether bitten to death or dug up, the shell hands the cell back to the plant it covers, or
// leaves it empty.
TEST_F(PumpkinTest, WhenTheShellEndsTheCellGoesBackToThePlantInside) {
  struct Case {
    const char* name;
    bool covers;
    bool sold;
  };
  for (const Case& c : {Case{"bitten, covering", true, false}, Case{"bitten, bare", false, false},
                        Case{"dug up, covering", true, true}, Case{"dug up, bare", false, true}}) {
    SCOPED_TRACE(c.name);
    model().Clear();
    GameObject* plant = c.covers ? Tagged("Untagged", 0, 4) : nullptr;
    Shell s = MakeShell(250);
    s.grow->price = 125;
    s.grow->grow(0, 4);
    const int sun = model().sun;
    if (c.sold) {
      s.grow->Sell();
      EXPECT_EQ(model().sun, sun + 75);
    } else {
      s.healthy->Damage(200);
      EXPECT_EQ(s.frontAnimator->GetInteger("hp"), 50);
      EXPECT_EQ(Cell(0, 4), s.go);
      s.healthy->Damage(100);
      EXPECT_EQ(s.frontAnimator->GetInteger("hp"), -50);
      EXPECT_EQ(s.backAnimator->GetInteger("hp"), -50);
    }
    EXPECT_EQ(Cell(0, 4), plant);
    s.healthy->Die();  // a second bite in the same frame changes nothing
    EXPECT_EQ(Cell(0, 4), plant);
    engine.Step();
    EXPECT_FALSE(s.ref);
    if (plant) {
      EXPECT_EQ(plant->GetComponent<PlantHealthy>()->hp, 300);
    }
  }
}

TEST_F(PumpkinTest, ZombiesEatTheShellFirstAndThenThePlantInside) {
  // The shell stands before the zombie comes, or goes over the plant while it is being eaten.
  for (const bool midBite : {false, true}) {
    SCOPED_TRACE(midBite ? "shell planted mid-bite" : "shell first");
    const int row = midBite ? 1 : 0;
    PlantHealthy* plant = MakePlant(row, 4, 300);
    Ref<GameObject> inside = &plant->gameObject();
    Shell s = MakeShell(250);
    if (!midBite) s.grow->grow(row, 4);
    Zombie z = MakeZombie(row, PlantX(4) + 0.5f);
    engine.Step();
    ASSERT_FALSE(z.move->enabled());  // eating
    const int before = midBite ? 200 : 300;
    if (midBite) {
      RunFor(1.5);  // one bite on the bare plant
      ASSERT_EQ(plant->hp, before);
      s.grow->grow(row, 4);
    }
    RunFor(3.0);  // three bites of 100 end the shell
    EXPECT_FALSE(s.ref);
    ASSERT_TRUE(inside) << "the plant inside outlives the shell";
    EXPECT_EQ(plant->hp, before);
    EXPECT_EQ(Cell(row, 4), &plant->gameObject());
    RunFor(2.0);
    EXPECT_LT(plant->hp, before);
  }
}

// A one-shot plant that ends itself inside a shell leaves the shell in its cell, bare and ready
// for the next plant.
TEST_F(PumpkinTest, APlantEndingInsideTheShellLeavesTheShellStanding) {
  PlantHealthy* plant = MakePlant(3, 2, 300);
  Shell s = MakeShell();
  s.grow->grow(3, 2);
  plant->Die();
  engine.Step();
  EXPECT_EQ(Cell(3, 2), s.go);
  EXPECT_FALSE(s.grow->innerPlant);
  auto* next = MakePlant(-1, 0, 300)->GetComponent<PlantGrow>();
  ASSERT_TRUE(next->canGrowInMap(3, 2));
  next->grow(3, 2);
  EXPECT_EQ(s.grow->innerPlant.get(), &next->gameObject());
  // A plant alone in its cell still empties it.
  PlantHealthy* alone = MakePlant(3, 5, 300);
  alone->Die();
  EXPECT_EQ(Cell(3, 5), nullptr);
}

// What lies in the cell for an upgrade plant aimed at "Repeater": the plants there (a shell
// first, when `inShell`) and whether the upgrade goes in.
struct UpgradeCase {
  const char* name;
  const char* cellTag;  // the plain plant's tag; null for none
  bool inShell;
  bool accepted;
};

class UpgradeTest : public PumpkinTest {
 protected:
  template <class Grow>
  void Check(const UpgradeCase& c, const char* target) {
    SCOPED_TRACE(c.name);
    model().Clear();
    const int row = 1, col = 6;
    GameObject* old = c.cellTag && !c.inShell ? Tagged(c.cellTag, row, col) : nullptr;
    Shell s;
    if (c.inShell) {
      s = MakeShell();
      if (c.cellTag) old = Tagged(c.cellTag, -1, 0);
      s.grow->innerPlant = old;
      s.grow->grow(row, col);
      s.grow->innerPlant = old;  // the shell went over the bare cell; the plant sits inside
    }
    Ref<GameObject> oldRef = old;
    GameObject* before = Cell(row, col);
    Grow* up = MakeUpgrade<Grow>(target);
    ASSERT_EQ(up->canGrowInMap(row, col), c.accepted);
    if (!c.accepted) {
      EXPECT_EQ(Cell(row, col), before);
      return;
    }
    up->grow(row, col);
    engine.Step();
    EXPECT_FALSE(oldRef) << "the replaced plant is gone";
    if (c.inShell) {
      EXPECT_EQ(Cell(row, col), s.go);
      EXPECT_EQ(s.grow->innerPlant.get(), &up->gameObject());
    } else {
      EXPECT_EQ(Cell(row, col), &up->gameObject());
    }
    EXPECT_EQ(up->row, row);
    EXPECT_EQ(up->col, col);
    EXPECT_EQ(up->template GetComponent<AfterGrowProbe>()->count, 1);
    EXPECT_TRUE(up->transform().Find("shadow")->activeSelf());
    EXPECT_EQ(up->transform().Find("plant")->template GetComponent<SpriteRenderer>()->sortingOrder,
              2000);
  }
};

const UpgradeCase kUpgradeCases[] = {
    {"empty cell", nullptr, false, false},
    {"another plant", "Untagged", false, false},
    {"the target", "Repeater", false, true},
    {"a bare shell", nullptr, true, false},
    {"another plant in a shell", "Untagged", true, false},
    {"the target in a shell", "Repeater", true, true},
};

TEST_F(UpgradeTest, UpgradesOnlyTheTaggedPlantAloneOrInsideAShell) {
  for (const UpgradeCase& c : kUpgradeCases) Check<UpgradePlantGrow>(c, "Repeater");
}

TEST_F(UpgradeTest, TheGatlingUpgradesTheRepeater) {
  for (const UpgradeCase& c : kUpgradeCases) Check<GatlingPeaGrow>(c, "");
}

TEST_F(UpgradeTest, AnUpgradeWithNoMatchingTagNeverPlants) {
  Tagged("Untagged", 0, 0);
  Tagged("Repeater", 0, 1);
  for (const char* target : {"", "Nothing"}) {
    SCOPED_TRACE(target);
    auto* up = MakeUpgrade<UpgradePlantGrow>(target);
    for (int col = 0; col < 3; ++col) EXPECT_FALSE(up->canGrowInMap(0, col)) << col;
  }
}

}  // namespace
}  // namespace game
