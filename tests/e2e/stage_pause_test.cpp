// The stage's pause as a player meets it, through the runner on the real assets: panels that
// take every press, the one pause that the video panel, the stage menu, the pause button and a
// lost focus share, and the video offer that asks only when it may.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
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
    "9.0 press -0.1 1.07\n"
    "9.1 press 1.0 1.07\n"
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
                               "10.9 press -0.75 3.45\n"  // the shovel's slot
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

int Count(const json& snap, std::string_view line) {
  int n = 0;
  for (const auto& l : snap["log"]) n += l == line;
  return n;
}

// DayStage picked from the map at 8.5 s; the player takes 11.5 s over the cards and starts at
// 20.2 s.
constexpr const char* kSlowStart =
    "8.5 press-ui Canvas/DayStage\n"
    "20 press -0.1 1.07\n"
    "20.2 press-ui Canvas/CardDialog/btn_start\n";

// The offer counts only the time of play: nothing during the card choice, the panel 40 s after
// the start, and a watched video pays 100 sun. Without a host that shows videos, no button and
// no panel ever.
TEST(StagePause, TheOfferComesAfterFortySecondsOfPlayOnlyWhereAHostShowsVideos) {
  for (bool host : {true, false}) {
    SCOPED_TRACE(host ? "--host-sim" : "no host");
    Game g;
    if (host) g.extra = {"--host-sim"};
    const std::string script =
        std::string(kToMap) + kSlowStart + "61 press-ui CardInfoCanvas/videoView/panel/videoBtn\n";
    const json d = g.Play(script, {19, 55, 60.8, 61.5, 63}, 63);
    ASSERT_EQ(d.size(), 5u);
    EXPECT_EQ(d[0]["scene"], "DayStage");
    EXPECT_FALSE(Active(d[0], "viewVideoBtn")) << "not during the card choice";
    EXPECT_EQ(Active(d[1], "viewVideoBtn"), host);
    EXPECT_FALSE(Active(d[1], "videoView"));
    EXPECT_EQ(d[1]["timeScale"], 1.0);
    EXPECT_EQ(Active(d[2], "videoView"), host);
    EXPECT_EQ(d[2]["timeScale"], host ? 0.0 : 1.0);
    EXPECT_EQ(Count(d[4], "ADShowTable"), host ? 1 : 0);
    if (!host) continue;
    // Watching: the host is asked, the panel closes, the game goes on and the reward comes.
    EXPECT_FALSE(Active(d[3], "videoView"));
    EXPECT_EQ(d[3]["timeScale"], 1.0);
    EXPECT_TRUE(Logged(d[3], "host: ADShowAward 100"));
    EXPECT_EQ(Sun(d[4]) - Sun(d[3]), 100);
  }
}

// A stage of the real stage's parts, laid over DayStage so that the map opens it: cards
// confirmed by themselves 0.2 s after it opens, then `readyTime` seconds of ready label and no
// waves, so it is won 2 s later and goes on to `nextStage`.
std::string QuickStage(double readyTime, const char* nextStage) {
  return std::string(R"({"name": "DayStage", "objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [1.1, 0, -1],
   "components": [{"type": "Camera", "orthographicSize": 3}]},
  {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1280, 720]}],
   "children": [
    {"name": "btn_menu", "components": [{"type": "RectTransform"}, {"type": "Image"},
      {"type": "Button", "onClick": [
        {"object": "Canvas/StageMenu", "component": "PanelSwitch", "method": "Show"}]}]},
    {"prefab": "stage_controls", "name": "StageControls",
     "overrides": {"btn_pause:ButtonPause": {"menu": "Canvas/StageMenu"}}},
    {"prefab": "stage_menu", "name": "StageMenu"}]},
  {"name": "GameController", "components": [
    {"type": "GameController", "bgmMusic": "bgm_day", "nextStage": ")") +
         nextStage + R"(", "readyTime": )" + Num(readyTime) +
         R"(, "playTime": 5, "sunInterval": 10, "releasedLevel": 1, "WayFrom": 0, "WayTo": 5,
     "waves": []},
    {"type": "BackKey", "panels": ["Canvas/StageMenu"],
     "onBack": [{"object": "Canvas/btn_menu", "component": "Button", "method": "Click"}]},
    {"type": "StageAutoStart", "delay": 0.2}]},
  {"prefab": "card_info_canvas", "name": "CardInfoCanvas"}]})";
}

// Whatever the way out of a stage, its offer ends with it: the map shows no button and opens
// no panel, and a restarted stage makes its first offer 40 s into its own play, one timer only.
TEST(StagePause, LeavingAStageEndsItsOfferWhateverTheWayOut) {
  struct Way {
    const char* name;
    double readyTime;
    const char* nextStage;
    const char* leave;  // from 8.5 s, when the stage opens
  };
  for (const Way& w :
       {Way{"a win straight to the map", 0.5, "Map", ""},
        Way{"the menu's way to the map", 200, "Map",
            "20 press-ui Canvas/btn_menu\n20.5 press-ui Canvas/StageMenu/panel/btn_map\n"},
        Way{"the back key just after the stage opens", 200, "Map",
            "8.6 key Escape\n8.8 press-ui Canvas/StageMenu/panel/btn_map\n"}}) {
    SCOPED_TRACE(w.name);
    Game g;
    g.extra = {"--host-sim", "--assets", (g.dir / "over").string()};
    g.dir.Put("over/scenes/DayStage.scene.json", QuickStage(w.readyTime, w.nextStage));
    const std::string script = std::string(kToMap) + "8.5 press-ui Canvas/DayStage\n" + w.leave;
    const json d = g.Play(script, {25, 75}, 75);
    ASSERT_EQ(d.size(), 2u);
    for (const json& snap : d) {
      EXPECT_EQ(snap["scene"], "Map");
      EXPECT_FALSE(Active(snap, "viewVideoBtn"));
      EXPECT_FALSE(Active(snap, "videoView"));
      EXPECT_EQ(snap["timeScale"], 1.0);
    }
    EXPECT_EQ(Count(d[1], "ADShowTable"), 0);
  }

  // Restarted 20 s into its play: the old count is gone, the new stage offers at 40 s of its
  // own play and then every 40 s, never twice as often.
  Game g;
  g.extra = {"--host-sim", "--assets", (g.dir / "over").string()};
  g.dir.Put("over/scenes/DayStage.scene.json", QuickStage(500, "Map"));
  const std::string script = std::string(kToMap) +
                             "8.5 press-ui Canvas/DayStage\n"
                             "28.7 press-ui Canvas/btn_menu\n"
                             "29 press-ui Canvas/StageMenu/panel/btn_restart\n"
                             "72 press-ui CardInfoCanvas/videoView/panel/returnbtn\n";
  const json d = g.Play(script, {60, 71, 100, 114}, 114);
  ASSERT_EQ(d.size(), 4u);
  EXPECT_EQ(Count(d[0], "ADShowTable"), 0) << "the count of the stage before the restart";
  EXPECT_TRUE(Active(d[1], "videoView"));
  EXPECT_EQ(Count(d[1], "ADShowTable"), 1);
  EXPECT_EQ(Count(d[2], "ADShowTable"), 1);
  EXPECT_EQ(Count(d[3], "ADShowTable"), 2);
}

// On a phone every pause and resume asks for an advertisement, and the advertisement takes
// the focus (as --host-sim's does, for a second): that focus loss must not pause the game
// again, or the next resume would ask for another, for ever. The player's own focus loss, two
// seconds on, still pauses the stage through its menu.
TEST(StagePause, AFocusLostToOurOwnAdvertisementChangesNothing) {
  struct Case {
    const char* name;
    const char* pause;
    const char* resume;
  };
  for (const Case& c :
       {Case{"the pause button", "Canvas/StageControls/btn_pause",
             "Canvas/StageControls/btn_pause"},
        Case{"the stage menu", "Canvas/btn_menu", "Canvas/StageMenu/panel/btn_resume"}}) {
    SCOPED_TRACE(c.name);
    Game g;
    g.extra = {"--host-sim", "--scene", "DayStage"};
    const std::string script = std::string("0.5 press -0.1 1.07\n") +
                               "1 press-ui Canvas/CardDialog/btn_start\n"
                               "5 press-ui " +
                               c.pause +
                               "\n"
                               "7 press-ui " +
                               c.resume +
                               "\n"
                               "11 focus-lost\n";
    const json d = g.Play(script, {5.5, 6.5, 7.5, 8.5, 10.5, 11.5}, 11.5);
    ASSERT_EQ(d.size(), 6u);
    // Paused; the advertisement comes and goes over the paused game.
    EXPECT_EQ(Count(d[0], "host: the advertisement takes the focus"), 1);
    EXPECT_EQ(d[1]["timeScale"], 0.0);
    EXPECT_EQ(Count(d[1], "host: the focus is back"), 1);
    // Resumed: the game runs on under the advertisement and after it.
    for (const json* snap : {&d[2], &d[3], &d[4]}) {
      EXPECT_EQ((*snap)["timeScale"], 1.0);
      EXPECT_FALSE(Active(*snap, "StageMenu"));
    }
    EXPECT_EQ(Count(d[2], "host: the advertisement takes the focus"), 2);
    EXPECT_EQ(Count(d[3], "host: the focus is back"), 2);
    EXPECT_EQ(Count(d[4], "ADShowCpVideoAd"), 2);
    // The player's own focus loss.
    EXPECT_EQ(d[5]["timeScale"], 0.0);
    EXPECT_TRUE(Active(d[5], "StageMenu"));
  }
}

// A stage whose one zombie walks row 2 with no mower, opened from the map (the offer on): the
// offer of its 40 s comes and is closed, the stage is lost at about 55 s, and a press opens the
// menu as a loser's: "重新开始" and "返回地图" first, no "继续游戏". No offer comes after the
// loss, however long the lost stage stands open.
TEST(StagePause, AfterALossTheMenuReadsAsLosingAndNoOfferComes) {
  Game g;
  g.extra = {"--host-sim", "--assets", (g.dir / "over").string()};
  g.dir.Put("over/scenes/DayStage.scene.json", R"({"name": "DayStage", "objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [1.1, 0, -1],
   "components": [{"type": "Camera", "orthographicSize": 3}]},
  {"prefab": "game_label", "name": "GameLabel"},
  {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1280, 720]}],
   "children": [
    {"name": "btn_menu", "components": [{"type": "RectTransform"}, {"type": "Image"},
      {"type": "Button", "onClick": [
        {"object": "Canvas/StageMenu", "component": "PanelSwitch", "method": "Show"}]}]},
    {"prefab": "stage_controls", "name": "StageControls",
     "overrides": {"btn_pause:ButtonPause": {"menu": "Canvas/StageMenu"}}},
    {"prefab": "stage_menu", "name": "StageMenu"}]},
  {"name": "GameController", "components": [
    {"type": "GameController", "nextStage": "Map", "readyTime": 0.5, "playTime": 5,
     "sunInterval": 10, "releasedLevel": 2, "WayFrom": 2, "WayTo": 3, "Zombie1": "zombie_basic",
     "gameLabel": "GameLabel", "loseMusic": "music_lose",
     "waves": [{"percentage": 0, "zombieData": [{"zombieType": 0, "count": 1}]}]},
    {"type": "BackKey", "panels": ["Canvas/StageMenu"],
     "onBack": [{"object": "Canvas/btn_menu", "component": "Button", "method": "Click"}]},
    {"type": "StageAutoStart", "delay": 0.2}]},
  {"prefab": "card_info_canvas", "name": "CardInfoCanvas"}]})");
  const std::string script = std::string(kToMap) +
                             "8.5 press-ui Canvas/DayStage\n"
                             "50 press-ui CardInfoCanvas/videoView/panel/returnbtn\n"
                             "70 press 0 0\n"
                             "71 key Escape\n";
  const json d = g.Play(script, {49.5, 69, 70.5, 130}, 130);
  ASSERT_EQ(d.size(), 4u);
  EXPECT_TRUE(Active(d[0], "videoView")) << "the offer of the stage's first 40 s";
  EXPECT_TRUE(Field(d[1], "GameController", "GameController")["hasLostGame"]);
  EXPECT_FALSE(Active(d[1], "viewVideoBtn"));

  const json& menu = d[2];
  EXPECT_TRUE(Active(menu, "StageMenu"));
  EXPECT_FALSE(Active(menu, "btn_resume"));
  bool titled = false;
  for (const json* t : Objects(menu, "title")) {
    const json* text = ComponentOf(*t, "Text");
    titled = titled || (text && (*text)["text"] == "僵尸闯进了家门！");
  }
  EXPECT_TRUE(titled);
  // The buttons shown, from the top: restart, map, then the audio settings.
  std::vector<std::pair<double, std::string>> shown;
  for (const char* b : {"btn_restart", "btn_map", "btn_audio"}) {
    const json* rect = ComponentOf(One(menu, b), "RectTransform");
    ASSERT_TRUE(rect);
    shown.emplace_back(-(*rect)["anchoredPosition"][1].get<double>(), b);
  }
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(shown[0].second, "btn_restart");
  EXPECT_EQ(shown[1].second, "btn_map");

  // The back key closed the menu at 71 s: the lost stage runs on for a minute, offering nothing.
  EXPECT_EQ(d[3]["timeScale"], 1.0);
  EXPECT_FALSE(Active(d[3], "videoView"));
  EXPECT_FALSE(Active(d[3], "viewVideoBtn"));
  EXPECT_EQ(Count(d[3], "ADShowTable"), 1);
}

}  // namespace
}  // namespace e2e
