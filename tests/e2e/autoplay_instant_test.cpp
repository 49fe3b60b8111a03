// The scripted player with nothing but one plant that acts once (by day a mushroom comes with
// a coffee bean to wake it), on a stage cut down to the zombies that call for it: it plays
// that plant where it pays, and its blast, crush or bite saves the lawn (for the lone zombies
// before the row's mower has to).
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "e2e_support.h"

namespace e2e {
namespace {

struct Case {
  const char* name;
  const char* stage;               // the shipped stage the lawn is taken from
  std::vector<const char*> cards;  // the dialog's offer, every one to be picked
  int wayFrom, wayTo;              // the rows the zombies walk
  const char* zombies;             // the one wave's zombieData
  const char* sound;               // what the plant plays when it acts
  bool mowersRest;                 // no zombie got as far as a mower
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const Case kCases[] = {
    {"CherryBombOnAPack",
     "Stage7",
     {"card_cherrybomb"},
     1,
     4,
     R"([{"zombieType": 0, "count": 6}])",
     "explosion",
     false},
    {"SquashOnABucketNearTheHouse",
     "Stage7",
     {"card_squash"},
     2,
     3,
     R"([{"zombieType": 2, "count": 1}])",
     "squash",
     true},
    {"PotatoMineAheadOfACone",
     "Stage7",
     {"card_potatomine"},
     2,
     3,
     R"([{"zombieType": 1, "count": 1}])",
     "potato_mine",
     true},
    {"JalapenoDownACrowdedRow",
     "Stage7",
     {"card_jalapeno"},
     2,
     3,
     R"([{"zombieType": 0, "count": 3}, {"zombieType": 1, "count": 1}])",
     "burn",
     true},
    {"DoomShroomOnACrowdedNightLawn",
     "NightStage",
     {"card_doomshroom"},
     0,
     5,
     R"([{"zombieType": 0, "count": 8}, {"zombieType": 1, "count": 2}])",
     "doom",
     false},
    // By day the bean must follow the mushroom onto its cell, or nothing goes off.
    {"DoomShroomWokenByACoffeeBeanByDay",
     "Stage8",
     {"card_coffeebean", "card_doomshroom"},
     0,
     5,
     R"([{"zombieType": 0, "count": 8}, {"zombieType": 1, "count": 2}])",
     "doom",
     false},
};

class InstantAutoplay : public ::testing::TestWithParam<Case> {};

TEST_P(InstantAutoplay, PlaysItsOnePlantWhereItPaysAndWins) {
  const Case& c = GetParam();
  TempDir dir;
  const json scene =
      ShippedStageWith(c.stage, json(c.cards),
                       {{"WayFrom", c.wayFrom},
                        {"WayTo", c.wayTo},
                        {"initSun", 200},
                        {"waves", json::array({{{"isLargeWave", false},
                                                {"percentage", 0},
                                                {"zombieData", json::parse(c.zombies)}}})}});
  const json end = AutoplayStage(dir, c.stage, scene, {"--store", (dir / "save.json").string()});
  ASSERT_FALSE(HasFailure());
  EXPECT_GE(Played(end, c.sound), 1);
  EXPECT_EQ(Played(end, "music_win"), 1);
  if (c.mowersRest) {
    EXPECT_EQ(Played(end, "mower"), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(OneCard, InstantAutoplay, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
