// The stage's pause as a player meets it, through the runner on the real assets: panels that
// take every press, the one pause that the video panel, the stage menu, the pause button and a
// lost focus share, and the video offer that asks only when it may.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "front_end_support.h"

namespace e2e {
namespace {

int Sun(const json& snap) { return snap["model"]["sun"]; }
const json& Cell(const json& snap, int row, int col) { return snap["model"]["map"][row][col]; }

// DayStage from the map (the video offer on, --host-sim shows videos): the peashooter and the
// nutwall picked, a peashooter planted in row 0, column 7 (sun 150 → 50), and the nutwall
// card lifted at 9.8 s, still carried when a panel opens at 10 s.
constexpr const char* kHeldCard =
    "8.5 press-ui Canvas/DayStage\n"
    "9.0 press -0.55 0.69\n"
    "9.1 press 0.55 0.69\n"
    "9.2 press-ui Canvas/CardDialog/btn_start\n"
    "9.5 press -3.55 2.36\n"
    "9.6 press 4.0 1.8\n"
    "9.8 press -3.55 1.76\n";

// While a panel or a pause stands, a press on a free cell plants nothing, a press on another
// card keeps the lifted one, the shovel stays in its slot and the M key adds no sun; the
// panel's own button then ends it, and the lifted card plants again.
TEST(StagePause, APanelOrAPauseTakesEveryPressOfThePlay) {
  struct Panel {
    const char* name;
    const char* open;
    const char* close;
  };
  const Panel panels[] = {
      {"video panel", "CardInfoCanvas/viewVideoBtn", "CardInfoCanvas/videoView/panel/returnbtn"},
      {"stage menu", "Canvas/btn_menu", "Canvas/StageMenu/panel/btn_resume"},
      {"pause button", "Canvas/StageControls/btn_pause", "Canvas/StageControls/btn_pause"},
  };
  for (const Panel& p : panels) {
    SCOPED_TRACE(p.name);
    Game g;
    g.extra = {"--host-sim"};
    const std::string script = std::string(kToMap) + kHeldCard + "10 press-ui " + p.open +
                               "\n"
                               "10.3 press 4.8 1.8\n"     // the lifted nutwall onto row 0, col 8
                               "10.5 press -3.55 2.36\n"  // the peashooter's card
                               "10.7 key M\n"
                               "10.9 press -0.75 2.62\n"  // the shovel's slot
                               "11.2 press-ui " +
                               p.close +
                               "\n"
                               "11.5 press 4.8 1.8\n";
    const json d = g.Play(script, {10.2, 10.4, 10.6, 10.8, 11.0, 11.6}, 11.6);
    ASSERT_EQ(d.size(), 6u);
    const json& held = d[0];
    ASSERT_EQ(held["timeScale"], 0.0);
    ASSERT_EQ(Sun(held), 50);
    ASSERT_FALSE(Cell(held, 0, 7).is_null());
    const json lifted = Field(held, "GameController", "HandlerForPlant")["selectedCard"];
    ASSERT_FALSE(lifted.is_null());

    struct Input {
      const char* what;
      const json& after;
    };
    for (const Input& in : {Input{"a press on a free cell", d[1]}, Input{"a card press", d[2]},
                            Input{"the M key", d[3]}, Input{"the shovel's slot", d[4]}}) {
      SCOPED_TRACE(in.what);
      EXPECT_EQ(Sun(in.after), 50);
      EXPECT_TRUE(Cell(in.after, 0, 8).is_null());
      EXPECT_EQ(Field(in.after, "GameController", "HandlerForPlant")["selectedCard"], lifted);
      EXPECT_TRUE(Field(in.after, "GameController", "HandlerForShovel")["shovel"].is_null());
    }
    // Closed by its own button: the game goes on and the card that stayed lifted plants.
    EXPECT_EQ(d[5]["timeScale"], 1.0);
    EXPECT_FALSE(Cell(d[5], 0, 8).is_null());
    EXPECT_EQ(Sun(d[5]), 0);
  }
}

}  // namespace
}  // namespace e2e
