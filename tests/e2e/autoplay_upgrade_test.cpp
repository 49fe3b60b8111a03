// The scripted player with a gatling pea in its hand: once its sun producers stand it saves up
// and grows the gatling onto the repeater of the busy row instead of planting more shooters
// beside it.
#include <gtest/gtest.h>

#include <string>

#include "e2e_support.h"

namespace e2e {
namespace {

// Stage19's lawn with cones in the middle three rows, and only the cards given.
json Lawn(const json& cards) {
  const json waves = json::parse(R"([
    {"isLargeWave": false, "percentage": 0, "zombieData": [{"zombieType": 0, "count": 1}]},
    {"isLargeWave": false, "percentage": 0.5, "zombieData": [{"zombieType": 1, "count": 3}]},
    {"isLargeWave": true, "percentage": 0.9, "zombieData": [{"zombieType": 1, "count": 5}]}])");
  // The win's page stays on the lawn (no award to leave for), so the dump shows it.
  return ShippedStageWith(
      "Stage19", cards,
      {{"WayFrom", 1}, {"WayTo", 4}, {"playTime", 120}, {"waves", waves}, {"nextStage", "21"}});
}

TEST(UpgradeAutoplay, GrowsTheGatlingOntoTheRepeaterOfTheBusyRow) {
  TempDir dir;
  const json end = AutoplayStage(
      dir, "Stage19",
      Lawn({"card_sunflower", "card_peashooter", "card_repeater", "card_gatlingpea"}));
  EXPECT_EQ(Played(end, "music_win"), 1);
  // Where a repeater stood, in a row the cones walk: sun that more peashooters would have
  // taken was saved up for it.
  const auto gatlings = Objects(end, "gatlingpea");
  ASSERT_FALSE(gatlings.empty());
  for (const json* g : gatlings) {
    EXPECT_GE(Y(*g), -1.45);
    EXPECT_LE(Y(*g), 0.65);
  }
}

}  // namespace
}  // namespace e2e
