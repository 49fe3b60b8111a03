// The scripted player with a twin sunflower in its hand: while no row's zombies come close it
// grows the twin onto a sunflower at the back, and wins.
#include <gtest/gtest.h>

#include <string>

#include "e2e_support.h"

namespace e2e {
namespace {

TEST(TwinAutoplay, GrowsTheTwinOntoASunflowerAtTheBackWhileTheZombiesAreFar) {
  TempDir dir;
  const json end = AutoplayStage(
      dir, "Stage12",
      ShippedStageWith("Stage12", {"card_sunflower", "card_twinsunflower", "card_peashooter"},
                       {{"WayFrom", 1}, {"WayTo", 4}, {"playTime", 150}, {"waves", json::parse(R"([
          {"isLargeWave": false, "percentage": 0.2, "zombieData": [{"zombieType": 0, "count": 2}]},
          {"isLargeWave": false, "percentage": 0.6, "zombieData": [{"zombieType": 1, "count": 3}]},
          {"isLargeWave": true, "percentage": 0.9, "zombieData": [{"zombieType": 0, "count": 5}]}])")}}));
  EXPECT_EQ(Played(end, "music_win"), 1);
  const auto twins = Objects(end, "twinsunflower");
  ASSERT_FALSE(twins.empty());
  for (const json* t : twins) EXPECT_LT(X(*t), -0.7) << "not in the back two columns";
}

}  // namespace
}  // namespace e2e
