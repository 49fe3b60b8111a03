// The scripted player with a plant that works where zombies or peas meet it, on Stage9's lawn
// cut down to the middle three rows and the cards given: it plays the plant where it does its
// job, and wins.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "e2e_support.h"

namespace e2e {
namespace {

json Lawn(const json& cards, const char* waves) {
  return ShippedStageWith(
      "Stage9", cards,
      {{"WayFrom", 1}, {"WayTo", 4}, {"playTime", 120}, {"waves", json::parse(waves)}});
}

json Play(const json& scene) {
  TempDir dir;
  return AutoplayStage(dir, "Stage9", scene);
}

// Lawn row of a world y (rows are 1 high, row 0 centred at 1.8).
int RowOf(double y) { return static_cast<int>(std::lround(1.8 - y)); }

// Packs of runners: each row's zombies bunch up where they stop to bite.
constexpr const char* kRunnerPacks = R"([
  {"isLargeWave": false, "percentage": 0, "zombieData": [{"zombieType": 0, "count": 1}]},
  {"isLargeWave": false, "percentage": 0.3, "zombieData": [{"zombieType": 3, "count": 4}]},
  {"isLargeWave": false, "percentage": 0.6, "zombieData": [{"zombieType": 3, "count": 5}]},
  {"isLargeWave": true, "percentage": 0.9, "zombieData": [{"zombieType": 3, "count": 8},
                                                          {"zombieType": 0, "count": 3}]}])";

TEST(ContactAutoplay, SpikeweedLiesAheadOfTheShootersWhereTheRunnersBunch) {
  const json end = Play(
      Lawn({"card_sunflower", "card_peashooter", "card_nutwall", "card_spikeweed"}, kRunnerPacks));
  EXPECT_EQ(Played(end, "music_win"), 1);
  EXPECT_GE(Played(end, "spike_stab"), 10);
  const auto spikes = Objects(end, "spikeweed");
  ASSERT_FALSE(spikes.empty());
  for (const json* s : spikes) {
    const int row = RowOf(Y(*s));
    EXPECT_GE(row, 1);
    EXPECT_LE(row, 3);
    // In front of every shooter of its row, where the zombies come to it first.
    for (const json* p : Objects(end, "peashooter")) {
      if (RowOf(Y(*p)) == row) {
        EXPECT_GT(X(*s), X(*p));
      }
    }
  }
}

// A bucket wall: every pea counts twice once it has flown through the flame.
constexpr const char* kBucketWall = R"([
  {"isLargeWave": false, "percentage": 0, "zombieData": [{"zombieType": 0, "count": 2}]},
  {"isLargeWave": false, "percentage": 0.4, "zombieData": [{"zombieType": 0, "count": 3}]},
  {"isLargeWave": true, "percentage": 0.9, "zombieData": [{"zombieType": 2, "count": 5}]}])";

TEST(ContactAutoplay, TorchwoodHeadsARowOfPeashootersSoTheirPeasFlyThroughIt) {
  const json end = Play(Lawn({"card_sunflower", "card_peashooter", "card_torchwood"}, kBucketWall));
  EXPECT_EQ(Played(end, "music_win"), 1);
  const auto torches = Objects(end, "torchwood");
  ASSERT_FALSE(torches.empty());
  for (const json* t : torches) {
    const int row = RowOf(Y(*t));
    int behind = 0;
    for (const json* p : Objects(end, "peashooter")) {
      if (RowOf(Y(*p)) != row) continue;
      EXPECT_LT(X(*p), X(*t)) << "a peashooter ahead of the flame";
      ++behind;
    }
    EXPECT_GE(behind, 2);
  }
}

// Pole-vaulters clear the front plant of a row and bite their way in behind it.
constexpr const char* kVaulters = R"([
  {"isLargeWave": false, "percentage": 0, "zombieData": [{"zombieType": 0, "count": 2}]},
  {"isLargeWave": false, "percentage": 0.4, "zombieData": [{"zombieType": 4, "count": 3}]},
  {"isLargeWave": true, "percentage": 0.9, "zombieData": [{"zombieType": 4, "count": 3}]}])";

TEST(ContactAutoplay, SplitPeaGoesAheadOfAZombieThatGotBehindTheFront) {
  const json end =
      Play(Lawn({"card_sunflower", "card_peashooter", "card_nutwall", "card_splitpea"}, kVaulters));
  EXPECT_EQ(Played(end, "music_win"), 1);
  // Shooters fill a row from the back: a split pea ahead of a peashooter of its row went there
  // for a zombie behind it.
  bool ahead = false;
  for (const json* s : Objects(end, "splitpea")) {
    for (const json* p : Objects(end, "peashooter")) {
      ahead = ahead || (RowOf(Y(*p)) == RowOf(Y(*s)) && X(*s) > X(*p));
    }
  }
  EXPECT_TRUE(ahead);
}

}  // namespace
}  // namespace e2e
