// DayStage played through the runner with an input script, as a player picks cards, plants,
// is refused, cancels and digs up: the dumps after each step show the sun, the lawn and the
// cards' cooldowns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e_support.h"

namespace e2e {
namespace {

// At 1280x720 the camera stands at (1.55, 0.375), so the dialog's first row of cards is at
// x = -0.1, 1.0, 2.1, 3.2 (y 1.07) and its second row at y 0.47; the bar's cards are at
// x = -3.55, y = 2.36 - 0.6 k; the shovel slot at (-0.75, 3.45).
constexpr const char* kScript = R"(# pick four cards; a fifth is over the limit
0.5 press -0.1 1.07
0.6 press 1.0 1.07
0.7 press 2.1 1.07
0.8 press 3.2 1.07
0.9 press -0.1 0.47
1.0 press-ui Canvas/CardDialog/btn_start
# the nutwall card (second on the bar) into row 2, column 6
1.5 press -3.55 1.76
1.6 press 3.2 -0.2
# the garlic card onto the same cell: refused
2.0 press -3.55 1.16
2.1 press 3.2 -0.2
# garlic again, cancelled with the secondary button
2.5 press -3.55 1.16
2.6 move 4.0 -0.2
2.7 rpress 4.0 -0.2
# the shovel digs the nutwall up and goes back; the secondary press finds nothing in hand
3.0 press -0.75 3.45
3.1 move 3.2 -0.2
3.2 press 3.2 -0.2
3.4 rpress 3.2 -0.2
)";
constexpr double kAt[] = {1.05, 1.65, 2.15, 2.75, 3.25, 3.45};

const json* Card(const json& snap, const std::string& name) {
  auto cards = Objects(snap, name);
  for (const json* c : cards) {
    if ((*c)["tag"] == "Card") return c;
  }
  return nullptr;
}
const json& CardOf(const json& snap, const std::string& name) {
  static const json none = json::object();
  const json* c = Card(snap, name);
  return c ? *ComponentOf(*c, "Card") : none;
}
const json& Cell(const json& snap, int row, int col) { return snap["model"]["map"][row][col]; }
int Sun(const json& snap) { return snap["model"]["sun"]; }

TEST(CardsStage, PickPlantRefuseCancelAndDigThroughAScript) {
  TempDir dir;
  dir.Put("in.txt", kScript);
  std::vector<std::string> args = {"--scene", "DayStage",
                                   "--seed",  "5",
                                   "--until", "3.5",
                                   "--input", (dir / "in.txt").string(),
                                   "--dump",  (dir / "dump.json").string()};
  for (double t : kAt) {
    args.push_back("--dump-at");
    args.push_back(std::to_string(t));
  }
  RunResult r = RunGame(args, dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  const json dumps = ReadJson(dir / "dump.json")["dumps"];
  ASSERT_EQ(dumps.size(), std::size(kAt));

  // Confirmed: four cards on the bar in pick order, alive; the dialog is gone.
  const json& picked = dumps[0];
  EXPECT_TRUE(Objects(picked, "CardDialog").empty());
  const json* bar = Objects(picked, "Cards").at(0);
  std::vector<std::string> names;
  for (const auto& o : picked["objects"]) {
    if (o["parent"] == (*bar)["id"]) {
      names.push_back(o["name"]);
      EXPECT_TRUE((*ComponentOf(o, "Card"))["enabled"].get<bool>()) << o["name"];
    }
  }
  EXPECT_EQ(names, (std::vector<std::string>{"card_peashooter", "card_nutwall", "card_garlic",
                                             "card_tallwall"}));
  EXPECT_EQ(Sun(picked), 150);
  EXPECT_TRUE(Cell(picked, 2, 6).is_null());

  // Planted: 50 sun paid, the nutwall in the cell, its card cooling for 30 s.
  const json& planted = dumps[1];
  EXPECT_EQ(Sun(planted), 100);
  ASSERT_FALSE(Cell(planted, 2, 6).is_null());
  const json* nut = ObjectById(planted, Cell(planted, 2, 6));
  ASSERT_NE(nut, nullptr);
  EXPECT_EQ((*nut)["name"], "nutwall");
  EXPECT_EQ(CardOf(planted, "card_nutwall")["state"], 4);
  EXPECT_NEAR(CardOf(planted, "card_nutwall")["cdTime"].get<double>(), 30 - 0.05, 0.02);
  EXPECT_EQ(CardOf(planted, "card_garlic")["state"], 0);
  EXPECT_EQ(Played(planted, "plant"), 1);

  // Refused on the occupied cell: nothing paid, the nutwall stays, the garlic card is usable.
  const json& refused = dumps[2];
  EXPECT_EQ(Sun(refused), 100);
  EXPECT_EQ(Cell(refused, 2, 6), Cell(planted, 2, 6));
  EXPECT_EQ(CardOf(refused, "card_garlic")["state"], 0);
  EXPECT_EQ(Played(refused, "seed_cancel"), 1);
  EXPECT_EQ(Objects(refused, "garlic").size(), Objects(planted, "garlic").size());

  // Cancelled with the secondary button.
  const json& cancelled = dumps[3];
  EXPECT_EQ(Played(cancelled, "seed_cancel"), 2);
  EXPECT_EQ(Played(cancelled, "seed_pick"), 4 + 3);  // four picks; nutwall, garlic, garlic
  EXPECT_TRUE(Cell(cancelled, 2, 7).is_null());
  EXPECT_EQ(Sun(cancelled), 100);

  // Dug up: 60 % of 50 back, the cell empty, the shovel back in its slot (one dig per lift);
  // the secondary press after it has nothing to put down.
  const json& dug = dumps[4];
  EXPECT_EQ(Sun(dug), 130);
  EXPECT_TRUE(Cell(dug, 2, 6).is_null());
  EXPECT_EQ(Played(dug, "shovel_lift"), 1);
  EXPECT_EQ(Played(dug, "shovel"), 1);
  const json& digger = *ComponentOf(*Objects(dug, "GameController").at(0), "HandlerForShovel");
  EXPECT_TRUE(digger["shovel"].is_null());
  const json& down = dumps[5];
  EXPECT_EQ(Played(down, "shovel_cancel"), 0);
  EXPECT_GT(CardOf(down, "card_nutwall")["cdTime"].get<double>(), 28);
}

}  // namespace
}  // namespace e2e
