// The loading bar's cap and fill against the progress, and the stage-end button's rule for
// the stored "Level".
#include <gtest/gtest.h>

#include <cmath>

#include "frontend/load_scene.h"
#include "menu_fixture.h"

namespace game::testing {
namespace {

TEST_F(MenuFixture, TheLoadBarFollowsItsProgressClampedToFull) {
  Load("Bar", R"([{"name": "Bar", "components": [
    {"type": "LoadBar", "rollCap": "Bar/rollCap", "grass": "Bar/grass"}], "children": [
    {"name": "grass", "components": [{"type": "SpriteRenderer", "sprite": "load_grass",
                                      "material": "load_grass"}]},
    {"name": "rollCap", "components": [{"type": "SpriteRenderer", "sprite": "load_cap"}]}]}])");
  auto* bar = Get<LoadBar>("Bar");
  ASSERT_TRUE(bar && bar->grassMaterial);
  Transform& cap = At("Bar/rollCap")->transform();
  EXPECT_FLOAT_EQ(cap.localPosition.x, -1.5f);  // where it starts, before any progress
  EXPECT_FLOAT_EQ(cap.localPosition.y, 0.5f);
  struct Case {
    float ratio, shown, x, y, scale, angle;  // angle as the engine reports it, [0, 360)
  };
  for (const Case& c :
       {Case{-0.5f, 0, -1.5f, 0.5f, 1, 0}, Case{0, 0, -1.5f, 0.5f, 1, 0},
        Case{0.5f, 0.5f, -0.05f, 0.4f, 0.75f, 180}, Case{0.25f, 0.25f, -0.775f, 0.45f, 0.875f, 270},
        Case{1.01f, 1, 1.4f, 0.3f, 0.5f, 0}, Case{3, 1, 1.4f, 0.3f, 0.5f, 0}}) {
    SCOPED_TRACE(c.ratio);
    bar->SetProgress(c.ratio);
    EXPECT_FLOAT_EQ(bar->grassMaterial->GetFloat("_Progress"), c.shown);
    EXPECT_NEAR(cap.localPosition.x, c.x, 1e-5f);
    EXPECT_NEAR(cap.localPosition.y, c.y, 1e-5f);
    EXPECT_FLOAT_EQ(cap.localScale.x, c.scale);
    EXPECT_FLOAT_EQ(cap.localScale.y, c.scale);
    float angle = cap.localRotation.EulerAngles().z;
    EXPECT_NEAR(std::fmod(angle + 0.01f, 360.0f) - 0.01f, c.angle, 0.05f);
  }
}

TEST_F(MenuFixture, TheNextStageButtonStoresItsStageUnlessALaterOneIsReleased) {
  struct Case {
    int stored;  // 0: nothing stored
    int released;
    int expected;  // 0: the key stays absent
  };
  for (const Case& c : {Case{0, 2, 2}, Case{3, 3, 3}, Case{3, 2, 0}, Case{2, 4, 4}}) {
    SCOPED_TRACE(std::to_string(c.stored) + " then " + std::to_string(c.released));
    ButtonSettings::releasedLevelStatic = 1;
    store.DeleteKey("Level");
    if (c.stored) store.SetInt("Level", c.stored);
    Load("End", R"([{"name": "End", "components": [{"type": "ButtonSettings"}]}])");
    auto* settings = Get<ButtonSettings>("End");
    EXPECT_EQ(ButtonSettings::releasedLevelStatic, std::max(c.stored, 1));
    settings->releasedLevel = c.released;
    settings->nextLevel = "End";
    // A value written again counts: take the key away to see whether it comes back.
    store.DeleteKey("Level");
    settings->ButtonNextLevel();
    EXPECT_EQ(store.HasKey("Level"), c.expected != 0);
    if (c.expected) {
      EXPECT_EQ(store.GetInt("Level"), c.expected);
    }
    engine.Step();
  }
}

}  // namespace
}  // namespace game::testing
