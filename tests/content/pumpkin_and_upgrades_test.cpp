// The real pumpkin and upgrade templates: which plants each upgrade takes, the shell's halves
// around the plant inside, and its cracks as it is bitten.
#include <gtest/gtest.h>

#include <string>

#include "cards/plant_grow.h"
#include "content/content_fixture.h"
#include "plants/plant_healthy.h"
#include "plants/pumpkin_grow.h"

namespace game {
namespace {

using testing::Content;

// Builds the pumpkin and upgrade templates, plants them through `PlantGrow` in cells of the shared
// game map, then checks the result. One test asks an upgrade which cells it may take and puts it
// inside a shell; the other compares drawing orders and damages a shell step by step. Both plant
// through `GrowOf`, which fetches the planting component of a built template.
PlantGrow* GrowOf(GameObject* go) { return go->GetComponent<PlantGrow>(); }

TEST_F(Content, EachUpgradeTakesItsOwnPlantAloneOrInsideAShell) {
  struct Case {
    const char* upgrade;
    const char* target;
    const char* other;
  };
  for (const Case& c : {Case{"gatlingpea", "repeater", "peashooter"},
                        Case{"twinsunflower", "sunflower", "repeater"}}) {
    SCOPED_TRACE(c.upgrade);
    GameModel::GetInstance().Clear();
    GrowOf(Make(c.target))->grow(0, 0);
    GrowOf(Make(c.other))->grow(0, 1);
    GrowOf(Make("pumpkin"))->grow(0, 2);
    GrowOf(Make(c.target))->grow(0, 2);  // into the shell
    GrowOf(Make("pumpkin"))->grow(0, 3);
    PlantGrow* up = GrowOf(Make(c.upgrade));
    // Columns 0 to 4 hold the target alone, the other plant, a shell with the target in it, an
    // empty shell and nothing. The upgrade fits only columns 0 and 2.
    const bool expected[] = {true, false, true, false, false};
    for (int col = 0; col < 5; ++col) EXPECT_EQ(up->canGrowInMap(0, col), expected[col]) << col;
    up->grow(0, 2);
    auto* shell = GameModel::GetInstance().map[0][2]->GetComponent<PumpkinGrow>();
    ASSERT_TRUE(shell);
    EXPECT_EQ(shell->innerPlant.get(), &up->gameObject());
  }
}

TEST_F(Content, TheShellDrawsAroundThePlantInsideAndCracksAsItIsBitten) {
  GameObject* plant = Make("peashooter");
  GrowOf(plant)->grow(3, 4);
  GameObject* shell = Make("pumpkin");
  GrowOf(shell)->grow(3, 4);
  const int inner = Renderer(plant, "plant")->sortingOrder;
  EXPECT_LT(Renderer(shell, "back")->sortingOrder, inner);
  EXPECT_GT(Renderer(shell, "front")->sortingOrder, inner);
  auto* healthy = shell->GetComponent<PlantHealthy>();
  std::string looks;
  for (int bite = 0; bite < 3; ++bite) {
    RunFor(0.1);
    looks += SpriteName(shell, "front") + " " + SpriteName(shell, "back") + "; ";
    // The look is noted before the hit, so the three looks follow 0, 1400 and 2800 damage.
    healthy->Damage(1400);
  }
  EXPECT_EQ(looks,
            "pumpkin_front_0 pumpkin_back_0; pumpkin_front_1 pumpkin_back_1; "
            "pumpkin_front_2 pumpkin_back_2; ");
}

}  // namespace
}  // namespace game
