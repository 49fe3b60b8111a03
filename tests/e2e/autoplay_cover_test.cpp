// The scripted player with the plants of the second night: a night lawn cut down to the zombies
// that call for one of them and a hand of cards around it. It plays the plant where it does its
// job: the hypno-shroom before a bucket, the garlic before a crowded row (whose neighbours get
// shooters first), the threepeater and the star fruit where they cover the zombies' rows, the
// gloom-shroom onto a fume-shroom.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "e2e_support.h"

namespace e2e {
namespace {

struct Case {
  const char* name;
  std::vector<const char*> cards;
  int wayFrom, wayTo;   // the rows the zombies walk
  const char* zombies;  // the one wave's zombieData: Zombie1 basic, Zombie3 bucket
  int sun;              // to start with
  const char* plant;    // the plant under test, as its object is named
  std::set<int> rows;   // the rows it may stand in
  bool mowersRest;      // no zombie got as far as a mower
  bool turned;          // some zombie left the rows it walked in
  const char* sound;    // what the plant plays at work; empty: nothing to hear
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// clang-format off
const Case kCases[] = {
    {"HypnoShroomTakesDownABucket", {"card_hypnoshroom"},
     2, 3, R"([{"zombieType": 2, "count": 1}])", 1000,
     "hypnoshroom", {2}, true, false, ""},
    {"GarlicSpreadsACrowdedRowOntoDefendedOnes", {"card_garlic", "card_peashooter"},
     2, 3, R"([{"zombieType": 0, "count": 10}])", 500,
     "garlic", {2}, false, true, "pea_shoot"},
    {"ThreepeaterCoversTheTopRowsFromTheSecond", {"card_threepeater"},
     0, 2, R"([{"zombieType": 0, "count": 4}])", 1000,
     "threepeater", {1}, true, false, "pea_shoot"},
    {"StarFruitShootsIntoTheRowsBesideIt", {"card_starfruit", "card_fumeshroom"},
     2, 3, R"([{"zombieType": 0, "count": 3}])", 1000,
     "starfruit", {1, 3}, true, false, "star_shoot"},
    {"GloomShroomGrowsOntoAFumeShroom",
     {"card_sunshroom", "card_fumeshroom", "card_gloomshroom", "card_puffshroom"},
     1, 4, R"([{"zombieType": 0, "count": 6}, {"zombieType": 1, "count": 3}])", 1000,
     "gloomshroom", {1, 2, 3}, false, false, "gloom_puff"},
};
// clang-format on

class CoverAutoplay : public ::testing::TestWithParam<Case> {};

TEST_P(CoverAutoplay, PlaysThePlantWhereItDoesItsJobAndWins) {
  const Case& c = GetParam();
  TempDir dir;
  const json scene =
      ShippedStageWith("Stage13", json(c.cards),
                       {{"WayFrom", c.wayFrom},
                        {"WayTo", c.wayTo},
                        {"initSun", c.sun},
                        {"waves", json::array({{{"isLargeWave", false},
                                                {"percentage", 0},
                                                {"zombieData", json::parse(c.zombies)}}})}});
  std::vector<std::string> extra = {"--trace", (dir / "trace.jsonl").string()};
  for (int t = 2; t <= 300; t += 2) {
    extra.push_back("--dump-at");
    extra.push_back(std::to_string(t));
  }
  const json run = AutoplayStage(dir, "Stage13", scene, extra);
  ASSERT_FALSE(HasFailure());

  const std::string trace = ReadAll(dir / "trace.jsonl");
  EXPECT_NE(trace.find("\"result\": \"won\""), std::string::npos)
      << trace.substr(trace.size() - 200);
  const json& dumps = run["dumps"];
  ASSERT_FALSE(dumps.empty());
  std::set<int> plantRows;  // where the plant under test stood, over the stage
  bool turned = false;
  for (const json& d : dumps) {
    const json& map = d["model"]["map"];
    for (int row = 0; row < 5; ++row) {
      for (const json& id : map[row]) {
        const json* plant = id.is_null() ? nullptr : ObjectById(d, id.get<uint64_t>());
        if (plant && (*plant)["name"] == c.plant) plantRows.insert(row);
      }
      if (row < c.wayFrom || row >= c.wayTo)
        turned = turned || !d["model"]["zombieList"][row].empty();
    }
  }
  EXPECT_FALSE(plantRows.empty()) << c.plant << " was never planted";
  for (int row : plantRows) EXPECT_TRUE(c.rows.count(row)) << c.plant << " stood in row " << row;
  EXPECT_EQ(turned, c.turned);
  const json& last = dumps.back();
  if (*c.sound) {
    EXPECT_GE(Played(last, c.sound), 1);
  }
  if (c.mowersRest) {
    EXPECT_EQ(Played(last, "mower"), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(NightHand, CoverAutoplay, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
