// The way around the stages, through the runner on the real assets: loading screen, main
// menu, stage map, a stage and back; pausing and the interruptions; the video offer; speed.
// Stages that must end quickly are laid over the real ones with --assets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numeric>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "front_end_support.h"
#include "frontend/button_settings.h"
#include "frontend/map_pages.h"
#include "frontend/menu_listener.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/drawing/camera.h"
#include "platform/drawing/render.h"
#include "platform/drawing/screen.h"
#include "platform/loading/asset_database.h"
#include "platform/loading/scene_loader.h"
#include "platform/storage/store.h"
#include "platform/ui/input.h"
#include "platform/ui/ui.h"

namespace e2e {
namespace {

// DayStage as a stage without waves: confirmed at once, won 2 s after its ready time, and
// presenting plant 1 as the reward; it releases stage 2.
constexpr const char* kQuickDay = R"({"name": "DayStage", "objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [1.1, 0, -1],
   "components": [{"type": "Camera", "orthographicSize": 3}]},
  {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1280, 720]}],
   "children": [
    {"name": "btn_menu", "components": [{"type": "RectTransform"}, {"type": "Image"},
      {"type": "Button", "onClick": [
        {"object": "Canvas/StageMenu", "component": "PanelSwitch", "method": "Show"}]}]},
    {"prefab": "stage_controls", "name": "StageControls",
     "overrides": {"btn_pause:ButtonPause": {"menu": "Canvas/StageMenu"}}},
    {"prefab": "stage_menu", "name": "StageMenu"},
    {"prefab": "card_info_view", "name": "CardInfoView"}]},
  {"name": "GameController", "components": [
    {"type": "GameController", "bgmMusic": "bgm_day", "nextStage": "1", "readyTime": 0.5, "playTime": 5, "sunInterval": 10,
     "releasedLevel": 2, "WayFrom": 0, "WayTo": 5, "waves": []},
    {"type": "StageAutoStart", "delay": 0.2}]},
  {"prefab": "card_info_canvas", "name": "CardInfoCanvas"}]})";

TEST(FrontEnd, FromTheLoadingScreenThroughAWonStageToTheNextStageOnTheMap) {
  Game g;
  g.dir.Put("over/scenes/DayStage.scene.json", kQuickDay);
  g.extra = {"--assets", (g.dir / "over").string()};
  const std::string script = std::string(kToMap) +
                             "8.5 press-ui Canvas/Stage2\n"  // locked: stays on the map
                             "9.2 press-ui Canvas/DayStage\n"
                             "15.5 press-ui Canvas/CardInfoView/bg/close\n"
                             "16.6 press-ui Canvas/btn_almanac\n"
                             "16.7 press-ui Canvas/Almanac/almanac_2\n"
                             "16.9 key Escape\n"   // closes the plant's page
                             "17.1 key Escape\n"   // closes the almanac
                             "17.3 key Escape\n";  // back to the main menu
  const json d = g.Play(script, {5, 6.9, 7.2, 9, 10, 15, 16.5, 16.8, 17, 17.2, 17.5}, 17.5);
  ASSERT_EQ(d.size(), 11u);

  // Filling: the start button cannot be pressed yet; once full it says "开始游戏".
  EXPECT_EQ(d[0]["scene"], "Loading");
  EXPECT_FALSE(Field(d[0], "btn_start", "Button")["interactable"]);
  EXPECT_TRUE(Field(d[1], "btn_start", "Button")["interactable"]);
  EXPECT_EQ(TextOf(d[1], "btn_start", "Text"), "开始游戏");
  EXPECT_EQ(d[2]["scene"], "MainScene");

  // The map of a fresh install: stage 1 open, the others locked and drawn with their lock.
  EXPECT_EQ(d[3]["scene"], "Map");
  EXPECT_TRUE(Field(d[3], "Stage1", "Button")["interactable"]);
  EXPECT_TRUE(Field(d[3], "DayStage", "Button")["interactable"]);
  EXPECT_FALSE(Field(d[3], "Stage2", "Button")["interactable"]);
  EXPECT_FALSE(Field(d[3], "Stage3", "Button")["interactable"]);
  EXPECT_EQ(d[3]["store"].count("Level"), 0u);

  // In the stage no video is offered, with no host to show one; the win presents the new
  // plant.
  EXPECT_EQ(d[4]["scene"], "DayStage");
  EXPECT_FALSE(Active(d[4], "viewVideoBtn"));
  EXPECT_EQ(d[5]["scene"], "DayStage");
  EXPECT_TRUE(Active(d[5], "CardInfoView"));
  EXPECT_EQ(TextOf(d[5], "bg", "title"), "新的植物");
  EXPECT_EQ(TextOf(d[5], "numParent", "txt_hp"), "4000");
  EXPECT_EQ(TextOf(d[5], "numParent", "txt_time"), "30秒");
  EXPECT_EQ(Field(d[5], "card", "Image")["sprite"], "1");
  EXPECT_EQ(d[5]["store"]["Level"], 2);

  // Closing it leads to the map, with stage 2 open and the offer switched off.
  EXPECT_EQ(d[6]["scene"], "Map");
  EXPECT_TRUE(Field(d[6], "Stage2", "Button")["interactable"]);
  EXPECT_FALSE(Field(d[6], "Stage3", "Button")["interactable"]);
  EXPECT_FALSE(Active(d[6], "viewVideoBtn"));
  EXPECT_EQ(d[6]["timeScale"], 1.0);
  EXPECT_EQ(ReadJson(g.dir / "store.json")["Level"], 2);
  EXPECT_EQ(Played(d[6], "bgm_menu"), 2) << "the map plays the menu tune again";

  // The almanac's page of plant 2 over the almanac; the back key closes the page, then the
  // almanac, then steps back to the main menu.
  EXPECT_FALSE(Active(d[6], "Almanac"));
  EXPECT_TRUE(Active(d[7], "Almanac"));
  EXPECT_TRUE(Active(d[7], "CardInfoView"));
  EXPECT_EQ(TextOf(d[7], "bg", "title"), "植物说明");
  EXPECT_EQ(Field(d[7], "card", "Image")["sprite"], "2");
  EXPECT_FALSE(Active(d[8], "CardInfoView"));
  EXPECT_TRUE(Active(d[8], "Almanac"));
  EXPECT_FALSE(Active(d[9], "Almanac"));
  EXPECT_EQ(d[9]["scene"], "Map");
  EXPECT_EQ(d[10]["scene"], "MainScene");
}

// The map's stage buttons by the stage number that opens them: the campaign in order, the free
// garden and the sun practice from the start, the free night lawn once the nights begin, the
// endless lawn once the campaign is won.
struct MapStage {
  const char* scene;
  int level;
};
constexpr MapStage kMapStages[] = {
    {"Stage1", 1},     {"Stage2", 2},    {"Stage3", 3},   {"Stage4", 4},   {"Stage5", 5},
    {"Stage6", 6},     {"Stage7", 7},    {"Stage8", 8},   {"Stage9", 9},   {"Stage10", 10},
    {"Stage11", 11},   {"Stage12", 12},  {"Stage13", 13}, {"Stage14", 14}, {"Stage15", 15},
    {"Stage16", 16},   {"Stage17", 17},  {"Stage18", 18}, {"Stage19", 19}, {"Stage20", 20},
    {"Stage21", 21},   {"Stage22", 22},  {"Stage23", 23}, {"Stage24", 24}, {"DayStage", 1},
    {"NightStage", 4}, {"DemoStage", 1}, {"Endless", 25},
};

// Whether the child `child` of the object with id `parent` is set to show (it does once its
// page of the map is open); false when there is none.
bool ChildShown(const json& snap, const json& parent, std::string_view child) {
  for (const auto& o : snap["objects"]) {
    if (o["name"] == child && o["parent"] == parent) return o["active"];
  }
  return false;
}

// A hand-edited save never locks the player out: a stored stage below 1 counts as none, one
// past the last stage opens the whole campaign.
TEST(FrontEnd, LockedStageButtonsFollowTheStoredLevel) {
  const struct {
    const char* stored;  // nullptr: no key
    int released;        // what the map shows as released
  } cases[] = {
      {nullptr, 1},
      {"1", 1},
      {"3", 3},
      {"4", 4},
      {"7", 7},
      {"8", 8},
      {"9", 9},
      {"12", 12},
      {"24", 24},
      {"25", 25},
      {"25, \"EndlessBest\": 12", 25},
      {"0", 1},
      {"-1", 1},
      {"-2147483648", 1},
      {"2147483647", 2147483647},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "none");
    Game g;
    if (c.stored) g.dir.Put("store.json", std::string("{\"Level\": ") + c.stored + "}");
    const json d = g.Play(kToMap, {8.5}, 8.5);
    ASSERT_EQ(d.size(), 1u);
    ASSERT_EQ(d[0]["scene"], "Map");
    const int released = c.released;
    for (const MapStage& s : kMapStages) {
      const bool unlocked = s.level <= released;
      EXPECT_EQ(Field(d[0], s.scene, "Button")["interactable"], unlocked) << s.scene;
      const json& id = One(d[0], s.scene)["id"];
      EXPECT_EQ(ChildShown(d[0], id, "lock"), !unlocked) << s.scene;
      // The campaign's newest open stage is marked as the one to play next.
      const bool campaign = std::string_view(s.scene).starts_with("Stage");
      EXPECT_EQ(ChildShown(d[0], id, "newest"), campaign && s.level == released) << s.scene;
      // A campaign stage already won (one after it released) carries its badge.
      EXPECT_EQ(ChildShown(d[0], id, "done"), campaign && s.level < released) << s.scene;
      // The map opens on the page of the newest stage (the last one once all are won).
      if (campaign && s.level == std::min(released, 24)) {
        EXPECT_TRUE(One(d[0], s.scene)["activeInHierarchy"]) << s.scene;
      }
    }
    // The endless lawn's button tells the best wave reached there.
    const bool played =
        c.stored && std::string_view(c.stored).find("EndlessBest") != std::string_view::npos;
    EXPECT_EQ(TextOf(d[0], "Endless", "best"), played ? "最佳：第 12 波" : "尚未挑战");
  }
}

// The map's data against the game's: each stage button opens a scene of the build with its own
// lock, the campaign stage it stands for releases the next one and a free lawn releases nothing
// beyond what opened it; the almanac holds one card per carddata row, each opening its own row.
json SourceAsset(const std::string& rel) {
  return ReadJson(fs::path(LAWNGUARD_SOURCE_ASSETS) / rel);
}

void EachObject(const json& objects, const std::string& parent,
                const std::function<void(const json&, const std::string&)>& visit) {
  for (const auto& o : objects) {
    const std::string path =
        parent.empty() ? o.value("name", "") : parent + "/" + o.value("name", "");
    visit(o, path);
    if (o.contains("children")) EachObject(o["children"], path, visit);
  }
}
const json* Component(const json& o, std::string_view type) {
  if (!o.contains("components")) return nullptr;
  return ComponentOf(o, type);
}
const json* Handler(const json& button, std::string_view method) {
  for (const auto& h : button["onClick"]) {
    if (h["method"] == method) return &h;
  }
  return nullptr;
}

TEST(FrontEnd, EveryMapButtonOpensAStageOfTheBuildOrAPlantOfTheAlmanac) {
  const json map = SourceAsset("scenes/Map.scene.json");
  const json build = SourceAsset("scenes/build.json");
  const json rows = SourceAsset("text/carddata.json")["cardInfos"];
  std::map<std::string, int> levels;  // scene → Level of its button
  std::vector<int> cards;
  EachObject(map["objects"], "", [&](const json& o, const std::string& path) {
    SCOPED_TRACE(path);
    if (const json* lock = Component(o, "LevelManagerUnlocked")) {
      const json* select =
          Component(o, "Button") ? Handler(*Component(o, "Button"), "LevelSelect") : nullptr;
      ASSERT_TRUE(select);
      EXPECT_EQ((*select)["object"], path);
      const std::string scene = (*select)["arg"];
      EXPECT_NE(std::find(build.begin(), build.end(), scene), build.end())
          << scene << " is not in build.json";
      EXPECT_EQ((*lock)["Image"]["object"], path + "/lock");
      EXPECT_TRUE(levels.emplace(scene, (*lock)["Level"].get<int>()).second)
          << "two buttons for " << scene;
    }
    if (const json* open = Component(o, "OpenScreen")) {
      const int id = (*open)["cardId"];
      ASSERT_GE(id, 0);
      ASSERT_LT(id, static_cast<int>(rows.size()));
      const json* show =
          Component(o, "Button") ? Handler(*Component(o, "Button"), "GoToNextScreen") : nullptr;
      ASSERT_TRUE(show);
      EXPECT_EQ((*show)["object"], path);
      EXPECT_EQ((*Component(o, "Image"))["sprite"], std::to_string(id));
      int costs = 0;  // the price printed on the card is the row's
      for (const auto& child : o["children"]) {
        if (child["name"] != "cost") continue;
        EXPECT_EQ((*Component(child, "Text"))["text"], rows[id]["COST"]);
        ++costs;
      }
      EXPECT_EQ(costs, 1);
      cards.push_back(id);
    }
  });
  // Every scene of the build but the front end's has its button, at the number above.
  std::map<std::string, int> expected;
  for (const MapStage& s : kMapStages) expected[s.scene] = s.level;
  for (const auto& scene : build) {
    if (scene != "Loading" && scene != "MainScene" && scene != "Map") {
      EXPECT_TRUE(expected.count(scene.get<std::string>())) << scene << " has no place on the map";
    }
  }
  EXPECT_EQ(levels, expected);
  for (const MapStage& s : kMapStages) {
    SCOPED_TRACE(s.scene);
    int released = -1;
    EachObject(SourceAsset(std::string("scenes/") + s.scene + ".scene.json")["objects"], "",
               [&](const json& o, const std::string&) {
                 if (const json* c = Component(o, "GameController"))
                   released = (*c)["releasedLevel"];
               });
    const bool campaign = std::string_view(s.scene).starts_with("Stage");
    if (campaign) {
      EXPECT_EQ(released, s.level + 1);
    } else {
      EXPECT_LE(released, s.level);
    }
  }
  std::sort(cards.begin(), cards.end());
  std::vector<int> all(rows.size());
  std::iota(all.begin(), all.end(), 0);
  EXPECT_EQ(cards, all) << "the almanac shows each plant once";
}

// A stage whose one zombie walks row 2 with no mower: lost after about 45 s.
constexpr const char* kLossStage = R"({"name": "LossStage", "objects": [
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
    {"type": "GameController", "nextStage": "Map", "readyTime": 0.5, "playTime": 5, "sunInterval": 10,
     "releasedLevel": 2, "WayFrom": 2, "WayTo": 3, "Zombie1": "zombie_basic",
     "gameLabel": "GameLabel", "loseMusic": "music_lose",
     "waves": [{"percentage": 0, "zombieData": [{"zombieType": 0, "count": 1}]}]},
    {"type": "StageAutoStart", "delay": 0.2}]}]})";

TEST(FrontEnd, AfterALossAPressOpensTheMenuWhichLeadsBackToTheMap) {
  Game g;
  g.dir.Put("over/scenes/LossStage.scene.json", kLossStage);
  g.extra = {"--assets", (g.dir / "over").string(), "--scene", "LossStage"};
  const json d = g.Play("20 press 0 0\n70 press 0 0\n72 press-ui Canvas/StageMenu/panel/btn_map\n",
                        {21, 69, 71, 73}, 73);
  ASSERT_EQ(d.size(), 4u);
  EXPECT_FALSE(Active(d[0], "StageMenu"));  // a press before the loss is only a press
  EXPECT_TRUE(Field(d[1], "GameController", "GameController")["hasLostGame"]);
  EXPECT_TRUE(Active(d[2], "StageMenu"));
  EXPECT_EQ(d[2]["timeScale"], 0.0);
  EXPECT_EQ(d[3]["scene"], "Map");
  EXPECT_EQ(d[3]["timeScale"], 1.0);  // leaving through the menu resumes the clock
}

// DayStage confirmed at 1 s; its first wave comes at 4 s.
constexpr const char* kStart = "0.9 press -0.1 1.07\n1 press-ui Canvas/CardDialog/btn_start\n";

TEST(FrontEnd, PauseFreezesTheStageAndResumeRestoresIt) {
  Game g;
  g.extra = {"--scene", "DayStage"};
  const std::string script = std::string(kStart) +
                             "9 press-ui Canvas/StageControls/btn_pause\n"
                             "10 key M\n"
                             "14 press-ui Canvas/StageControls/btn_pause\n";
  const json d = g.Play(script, {9.5, 13.5, 15.5}, 15.5);
  ASSERT_EQ(d.size(), 3u);
  EXPECT_EQ(d[0]["timeScale"], 0.0);
  EXPECT_TRUE(Field(d[0], "btn_pause", "ButtonPause")["isStop"]);
  EXPECT_TRUE(Active(d[0], "pausedMark"));
  EXPECT_FALSE(Active(d[2], "pausedMark"));
  // The button shows the state: its play picture while paused, its pause picture again after.
  EXPECT_EQ(Field(d[0], "btn_pause", "Image")["sprite"], "btn_resume");
  EXPECT_EQ(Field(d[2], "btn_pause", "Image")["sprite"], "btn_pause");
  // Game time, the stage's progress time and every zombie stand still for 4 s...
  EXPECT_DOUBLE_EQ(d[0]["time"], d[1]["time"]);
  EXPECT_EQ(Field(d[0], "GameController", "GameController")["elapsedTime"],
            Field(d[1], "GameController", "GameController")["elapsedTime"]);
  auto zombies = Objects(d[0], "zombie_basic");
  ASSERT_FALSE(zombies.empty());
  for (const json* z : zombies) {
    const json* later = ObjectById(d[1], (*z)["id"]);
    ASSERT_TRUE(later);
    EXPECT_EQ((*z)["position"], (*later)["position"]);
  }
  // ...and so does the sun: the M key waits for the game too...
  EXPECT_EQ(d[1]["model"]["sun"], d[0]["model"]["sun"]);
  EXPECT_TRUE(Logged(d[0], "ADShowCpVideoAd"));
  // ...and after the resume the clock runs again from where it stood.
  EXPECT_EQ(d[2]["timeScale"], 1.0);
  EXPECT_NEAR(d[2]["time"].get<double>() - d[1]["time"].get<double>(), 1.5, 0.02);
  for (const json* z : zombies) {
    const json* later = ObjectById(d[2], (*z)["id"]);
    if (later) {
      EXPECT_NE((*z)["position"], (*later)["position"]);
    }
  }
}

TEST(FrontEnd, InterruptionsPauseTheStageThroughItsMenuAndItStaysPaused) {
  struct Case {
    const char* name;
    const char* script;
  };
  for (const Case& c : {Case{"focus lost", "5 focus-lost\n"},
                        Case{"background and back", "5 background\n6 foreground\n"},
                        Case{"back key", "5 key Escape\n"}}) {
    SCOPED_TRACE(c.name);
    Game g;
    g.extra = {"--scene", "DayStage"};
    const json d = g.Play(std::string(kStart) + c.script, {5.5, 9}, 9);
    ASSERT_EQ(d.size(), 2u);
    for (const json& snap : d) {
      EXPECT_EQ(snap["timeScale"], 0.0);
      EXPECT_TRUE(Active(snap, "StageMenu"));
      EXPECT_EQ(Field(snap, "btn_pause", "Image")["sprite"], "btn_resume");
    }
    EXPECT_DOUBLE_EQ(d[0]["time"], d[1]["time"]);
  }
  // The back key again closes the menu, which resumes the game.
  Game g;
  g.extra = {"--scene", "DayStage"};
  const json d = g.Play(std::string(kStart) + "5 key Escape\n6 key Escape\n", {7}, 7);
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0]["timeScale"], 1.0);
  EXPECT_FALSE(Active(d[0], "StageMenu"));
}

TEST(FrontEnd, TwiceTheSpeedPlaysTheSameGame) {
  std::vector<json> runs;
  for (bool fast : {false, true}) {
    Game g;
    g.extra = {"--scene", "DayStage"};
    std::string script = kStart;
    if (fast) script += "2 press-ui Canvas/StageControls/btn_speed\n";
    json d = g.Play(script, {30}, 30);
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(TextOf(d[0], "btn_speed", "Text"), fast ? "2×" : "1×");
    runs.push_back(d[0]);
  }
  // Everything but the speed button's own label: model, objects, audio.
  for (json& snap : runs) {
    for (auto& o : snap["objects"]) {
      if (o["name"] == "Text" && ComponentOf(o, "Text") &&
          ((*ComponentOf(o, "Text"))["text"] == "1×" || (*ComponentOf(o, "Text"))["text"] == "2×"))
        o.erase("components");
    }
    snap.erase("log");
  }
  EXPECT_EQ(runs[0]["time"], runs[1]["time"]);
  EXPECT_EQ(runs[0]["model"], runs[1]["model"]);
  EXPECT_EQ(runs[0]["audio"], runs[1]["audio"]);
  EXPECT_TRUE(runs[0]["objects"] == runs[1]["objects"]);
}

// The back key on the main menu asks before it quits: once it opens the question, again it
// closes it and the game stays; "离开游戏" quits.
TEST(FrontEnd, TheBackKeyOnTheMainMenuAsksBeforeItQuits) {
  Game g;
  g.extra = {"--scene", "MainScene"};
  const json d =
      g.Play("0.5 press-ui Canvas/Notice/panel/btn_ok\n1 key Escape\n2 key Escape\n3 key Escape\n",
             {1.5, 2.5, 3.5}, 3.5);
  ASSERT_EQ(d.size(), 3u);
  EXPECT_TRUE(Active(d[0], "QuitConfirm"));
  EXPECT_FALSE(Active(d[1], "QuitConfirm"));
  EXPECT_TRUE(Active(d[2], "QuitConfirm"));
  for (const json& snap : d) {
    EXPECT_EQ(snap["scene"], "MainScene");
    EXPECT_FALSE(Logged(snap, "onQuitBtn"));
  }

  g.dir.Put("in.txt",
            "0.5 press-ui Canvas/Notice/panel/btn_ok\n1 key Escape\n"
            "1.5 press-ui Canvas/QuitConfirm/panel/btn_leave\n");
  const RunResult r =
      RunGame({"--scene", "MainScene", "--until", "5", "--input", (g.dir / "in.txt").string(),
               "--dump", (g.dir / "end.json").string()},
              g.dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  const json end = ReadJson(g.dir / "end.json");
  EXPECT_TRUE(Logged(end, "onQuitBtn"));
  EXPECT_LT(end["time"].get<double>(), 2) << "quit at once";
}

TEST(FrontEnd, TheMenuMusicRestsInTheBackgroundAndGoesOnOnReturn) {
  Game g;
  g.extra = {"--host-sim"};
  const json d = g.Play("7 press-ui LoadingLayer/Canvas/btn_start\n8 background\n9 foreground\n",
                        {8.5, 9.5}, 9.5);
  ASSERT_EQ(d.size(), 2u);
  auto last = [](const json& snap) {
    std::string action;
    for (const auto& e : snap["audio"]) {
      if (e["clip"] == "bgm_menu") action = e["action"];
    }
    return action;
  };
  EXPECT_EQ(last(d[0]), "pause");
  EXPECT_EQ(last(d[1]), "play");
  // The interstitial asked for at start, through the stand-in.
  EXPECT_TRUE(Logged(d[0], "interstitial: prepare lawnguard-stage-interstitial"));
  EXPECT_TRUE(Logged(d[0], "interstitial: show lawnguard-stage-interstitial"));
}

// The map on the screens players hold: every button of the map, on each of its pages, and of
// the open almanac, lies on screen, apart from the others of its layer and under nothing that
// would take its presses. On a phone held sideways the map's buttons are large enough for a
// thumb: 9 mm on a 6.5-inch 20:9 phone (about 405 ppi, so 143 px of its 1080), 13 % of the
// short side; the almanac's cards, many on one board, keep 7 % (about 5 mm). 4:3 is a tablet's
// shape, and a phone held upright sees the map letterboxed, smaller.
class MapLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    lg::Log::SetEcho(false);
    lg::PlayerPrefs::SetCurrent(&store_);
    lg::AssetDatabase::Instance().SetFolders({LAWNGUARD_SOURCE_ASSETS, LAWNGUARD_GENERATED_ASSETS});
  }
  void TearDown() override {
    lg::AssetDatabase::Instance().SetFolders({});
    lg::PlayerPrefs::SetCurrent(nullptr);
    lg::Screen::SetSize(1280, 720);
  }
  lg::KeyValueStore store_;
};

struct Placed {
  std::string name;
  lg::Rect rect;
  const lg::Component* button;  // a Button, or a Toggle
};
void CollectButtons(lg::GameObject& go, std::vector<Placed>& out) {
  if (!go.activeInHierarchy()) return;
  const auto* rt = go.GetComponent<lg::RectTransform>();
  const lg::Component* control = go.GetComponent<lg::Button>();
  if (!control) control = go.GetComponent<lg::Toggle>();
  if (rt && control) out.push_back({go.name, rt->screenRect(), control});
  for (lg::GameObject* child : go.transform().children()) CollectButtons(*child, out);
}
bool Overlap(const lg::Rect& a, const lg::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}
void ExpectPressable(const std::vector<Placed>& buttons, int w, int h, float share) {
  const float least = share * static_cast<float>(std::min(w, h));
  for (size_t i = 0; i < buttons.size(); ++i) {
    const Placed& b = buttons[i];
    EXPECT_GE(b.rect.x, 0) << b.name;
    EXPECT_GE(b.rect.y, 0) << b.name;
    EXPECT_LE(b.rect.x + b.rect.width, static_cast<float>(w)) << b.name;
    EXPECT_LE(b.rect.y + b.rect.height, static_cast<float>(h)) << b.name;
    EXPECT_GE(std::min(b.rect.width, b.rect.height), least) << b.name;
    // A press on it, in the middle or off towards an edge, reaches it and nothing drawn over it.
    for (const auto& [fx, fy] :
         {std::pair{0.5f, 0.5f}, {0.2f, 0.5f}, {0.8f, 0.5f}, {0.5f, 0.2f}, {0.5f, 0.8f}}) {
      const lg::Vec3 at{b.rect.x + fx * b.rect.width, b.rect.y + fy * b.rect.height, 0};
      EXPECT_EQ(lg::UiWorld::Get()->HitTest(at).control, b.button)
          << b.name << " at " << fx << "," << fy;
    }
    for (size_t j = i + 1; j < buttons.size(); ++j) {
      EXPECT_FALSE(Overlap(b.rect, buttons[j].rect)) << b.name << " and " << buttons[j].name;
    }
  }
}

struct LayoutShape {
  int w, h;
  bool phone;
};
constexpr LayoutShape kLayoutShapes[] = {
    {1280, 720, true}, {2400, 1080, true}, {1024, 768, false}, {1080, 2400, false},
    {900, 900, false}, {915, 412, true},   {800, 360, true}};  // the last two: the browser's phones
constexpr float kThumb = 0.13f;   // a map button on a phone, about 9 mm
constexpr float kFinger = 0.07f;  // an almanac card on a phone, about 5 mm

// The buttons shown on the map's canvas as it stands.
std::vector<Placed> MapButtons(lg::Engine& engine) {
  std::vector<Placed> map;
  lg::GameObject* canvas = lg::FindByScenePath(engine, "Canvas");
  if (!canvas) return map;
  for (lg::GameObject* child : canvas->transform().children()) {
    if (child->activeInHierarchy() && child->GetComponent<lg::Button>()) {
      map.push_back({child->name, child->GetComponent<lg::RectTransform>()->screenRect(),
                     child->GetComponent<lg::Button>()});
    }
  }
  return map;
}

TEST_F(MapLayout, EveryButtonIsOnScreenApartAndLargeEnoughOnEveryShape) {
  for (const LayoutShape& s : kLayoutShapes) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    lg::Screen::SetSize(s.w, s.h);
    lg::Engine engine(lg::EngineConfig{1.0 / 60.0, 1});
    lg::SceneLoader loader;
    engine.SetSceneSource(&loader);
    engine.LoadSceneNow("Map");
    engine.RunUntil(0.2);
    auto* pages = lg::FindByScenePath(engine, "Menu")->GetComponent<game::MapPages>();
    ASSERT_NE(pages, nullptr);
    // Each page in turn: its buttons, the back button, the almanac and the arrows there are.
    std::map<std::string, int> seen;  // stage button → pages it was shown on
    for (int p = 0; p < static_cast<int>(pages->pages.size()); ++p) {
      SCOPED_TRACE("page " + std::to_string(p + 1));
      pages->Show(p);
      engine.Step();
      const std::vector<Placed> map = MapButtons(engine);
      ExpectPressable(map, s.w, s.h, s.phone ? kThumb : 0.0f);
      int arrows = 0;
      for (const Placed& b : map) {
        if (b.name == "btn_prev" || b.name == "btn_next") ++arrows;
        if (b.button->gameObject().GetComponent<game::LevelManagerUnlocked>()) ++seen[b.name];
      }
      EXPECT_EQ(arrows, p == 0 || p + 1 == static_cast<int>(pages->pages.size()) ? 1 : 2);
      // A press anywhere else reaches no button of another page.
      for (int gy = 1; gy < 12; ++gy) {
        for (int gx = 1; gx < 20; ++gx) {
          const lg::Vec3 at{s.w * gx / 20.0f, s.h * gy / 12.0f, 0};
          const lg::Component* hit = lg::UiWorld::Get()->HitTest(at).control;
          EXPECT_TRUE(!hit || std::any_of(map.begin(), map.end(),
                                          [&](const Placed& b) { return b.button == hit; }))
              << hit->gameObject().name << " takes a press off its page";
        }
      }
    }
    std::map<std::string, int> once;
    for (const MapStage& st : kMapStages) once[st.scene] = 1;
    EXPECT_EQ(seen, once) << "every stage button on exactly one page";

    lg::GameObject* book = lg::FindByScenePath(engine, "Canvas/btn_almanac");
    ASSERT_NE(book, nullptr);
    book->GetComponent<lg::Button>()->Click();
    engine.Step();
    lg::GameObject* almanac = lg::FindByScenePath(engine, "Canvas/Almanac");
    ASSERT_NE(almanac, nullptr);
    ASSERT_TRUE(almanac->activeInHierarchy());
    std::vector<Placed> cards;
    CollectButtons(*almanac, cards);
    EXPECT_EQ(cards.size(), SourceAsset("text/carddata.json")["cardInfos"].size() + 2)
        << "every plant, the zombie almanac's button and the close button";
    ExpectPressable(cards, s.w, s.h, s.phone ? kFinger : 0.0f);
    // The zombie almanac over it: every kind's tile and the close button.
    lg::FindByScenePath(engine, "Canvas/Almanac/btn_zombies")->GetComponent<lg::Button>()->Click();
    engine.Step();
    lg::GameObject* zombies = lg::FindByScenePath(engine, "Canvas/ZombieAlmanac");
    ASSERT_NE(zombies, nullptr);
    ASSERT_TRUE(zombies->activeInHierarchy());
    std::vector<Placed> tiles;
    CollectButtons(*zombies, tiles);
    EXPECT_EQ(tiles.size(), SourceAsset("text/zombiedata.json")["zombieInfos"].size() + 1)
        << "every zombie kind and the close button";
    ExpectPressable(tiles, s.w, s.h, s.phone ? kFinger : 0.0f);
  }
}

// The pages by the stored stage: the map opens on the page of the newest stage released, the
// arrows turn one page and stop at the ends, and the one dot lit is the open page's.
TEST_F(MapLayout, ThePagesOpenOnTheNewestStageAndTurnByTheArrows) {
  const struct {
    int level;  // 0: none stored
    int page;   // opened on
  } cases[] = {{0, 0}, {6, 0}, {7, 1}, {12, 1}, {13, 2}, {18, 2}, {19, 3}, {24, 3}, {25, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE("Level " + std::to_string(c.level));
    store_ = lg::KeyValueStore();
    if (c.level) store_.SetInt("Level", c.level);
    game::ButtonSettings::releasedLevelStatic = 1;
    lg::Engine engine(lg::EngineConfig{1.0 / 60.0, 1});
    lg::SceneLoader loader;
    engine.SetSceneSource(&loader);
    engine.LoadSceneNow("Map");
    engine.RunUntil(0.2);
    auto* pages = lg::FindByScenePath(engine, "Menu")->GetComponent<game::MapPages>();
    ASSERT_NE(pages, nullptr);
    const int last = static_cast<int>(pages->pages.size()) - 1;
    EXPECT_EQ(pages->page, c.page);
    const auto shown = [&](const char* path) {
      lg::GameObject* go = lg::FindByScenePath(engine, path);
      return go && go->activeInHierarchy();
    };
    const std::string newest = "Canvas/Stage" + std::to_string(std::clamp(c.level, 1, 24));
    EXPECT_TRUE(shown(newest.c_str()));
    EXPECT_TRUE(shown((newest + "/newest").c_str()) || c.level > 24);
    // Through the arrows to each end and back: one page a press, the arrow gone at its end,
    // each page under its own picture.
    auto* backdrop = lg::FindByScenePath(engine, "Background")->GetComponent<lg::SpriteRenderer>();
    std::set<const lg::Sprite*> pictures = {backdrop->sprite};
    for (const auto& [arrow, step] :
         {std::pair{"Canvas/btn_next", 1}, {"Canvas/btn_prev", -1}, {"Canvas/btn_next", 1}}) {
      while (shown(arrow)) {
        const int before = pages->page;
        lg::UiPointer::Press(*lg::FindByScenePath(engine, arrow));
        engine.Step();
        ASSERT_EQ(pages->page, before + step) << arrow;
        pictures.insert(backdrop->sprite);
      }
      EXPECT_EQ(pages->page, step > 0 ? last : 0) << arrow;
      for (int p = 0; p <= last; ++p) {
        const std::string on = "Canvas/PageDots/dot" + std::to_string(p + 1) + "/on";
        EXPECT_EQ(shown(on.c_str()), p == pages->page) << on;
      }
    }
    EXPECT_EQ(pictures.size(), pages->pages.size());
  }
  game::ButtonSettings::releasedLevelStatic = 1;
}

// A swipe across the picture turns one page, to the left onwards, to the right back; a short
// one, one over the open almanac, and one that began on an arrow (which turned the page
// already) turn nothing more.
TEST_F(MapLayout, ASwipeAcrossThePictureTurnsOnePage) {
  const struct {
    const char* what;
    float dx;  // of the screen's width
    bool onArrow, overAlmanac;
    int turn;
  } cases[] = {
      {"to the left", -0.4f, false, false, 1},     {"to the right", 0.4f, false, false, -1},
      {"too short", -0.08f, false, false, 0},      {"from the next arrow", -0.4f, true, false, 1},
      {"over the almanac", -0.4f, false, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    store_ = lg::KeyValueStore();
    store_.SetInt("Level", 7);  // the second page: both ways are open
    game::ButtonSettings::releasedLevelStatic = 1;
    lg::Engine engine(lg::EngineConfig{1.0 / 60.0, 1});
    lg::SceneLoader loader;
    engine.SetSceneSource(&loader);
    engine.LoadSceneNow("Map");
    engine.RunUntil(0.2);
    auto* pages = lg::FindByScenePath(engine, "Menu")->GetComponent<game::MapPages>();
    ASSERT_EQ(pages->page, 1);
    if (c.overAlmanac) {
      lg::UiPointer::Press(*lg::FindByScenePath(engine, "Canvas/btn_almanac"));
      engine.Step();
    }
    const float w = static_cast<float>(lg::Screen::width());
    lg::Vec3 from{0.66f * w, 0.34f * static_cast<float>(lg::Screen::height()), 0};
    if (c.onArrow) {
      const lg::Rect r = lg::FindByScenePath(engine, "Canvas/btn_next")
                             ->GetComponent<lg::RectTransform>()
                             ->screenRect();
      from = {r.x + r.width / 2, r.y + r.height / 2, 0};
    } else if (!c.overAlmanac) {
      ASSERT_EQ(lg::UiWorld::Get()->HitTest(from).control, nullptr) << "a press off the buttons";
    }
    using E = lg::InputEvent;
    auto& input = lg::Input::Get();
    input.Inject({E::Type::PointerMove, from.x, from.y});
    input.Inject({E::Type::PointerDown, from.x, from.y});
    engine.Step();
    input.Inject({E::Type::PointerMove, from.x + c.dx * w, from.y});
    engine.Step();
    input.Inject({E::Type::PointerUp, from.x + c.dx * w, from.y});
    engine.Step();
    engine.Step();
    EXPECT_EQ(pages->page, 1 + c.turn);
  }
  game::ButtonSettings::releasedLevelStatic = 1;
}

// The loading screen and the menu on the same shapes: each layer a player meets holds its
// buttons on screen, apart and pressable; the picture fills the whole screen (letterboxed with
// its sky and yard where the screen is narrower than it), and a modal layer's dim covers it all.
class FrontEndLayout : public MapLayout {};

TEST_F(FrontEndLayout, TheLoadingScreenAndMenuKeepTheirButtonsPressableOnEveryShape) {
  struct Layer {
    const char* scene;
    double until;
    std::vector<const char*> press;  // buttons pressed first, in order
    const char* root;                // the layer whose buttons are checked
    size_t buttons;
    bool modal;  // dims everything under it
  };
  const Layer layers[] = {
      {"Loading", 8, {}, "LoadingLayer/Canvas", 1, false},
      {"MainScene", 0.5, {}, "Canvas/Notice", 1, true},
      {"MainScene", 0.5, {"Canvas/Notice/panel/btn_ok"}, "Canvas", 6, false},
      {"MainScene",
       0.5,
       {"Canvas/Notice/panel/btn_ok", "Canvas/btn_audio"},
       "Canvas/AudioPanel",
       3,
       true},  // the close button and the two toggles
      {"MainScene",
       0.5,
       {"Canvas/Notice/panel/btn_ok", "Canvas/btn_quit"},
       "Canvas/QuitConfirm",
       2,
       true},  // stay or leave
  };
  for (const Layer& layer : layers) {
    std::map<std::string, lg::Vec3> home;  // where each button stands on the picture at 16:9
    for (const LayoutShape& s : kLayoutShapes) {
      SCOPED_TRACE(std::string(layer.root) + " of " + layer.scene + " at " + std::to_string(s.w) +
                   "x" + std::to_string(s.h));
      game::MainView::isClose = false;  // a fresh start each time: the notice shows
      lg::Screen::SetSize(s.w, s.h);
      lg::Engine engine(lg::EngineConfig{1.0 / 60.0, 1});
      lg::SceneLoader loader;
      engine.SetSceneSource(&loader);
      engine.LoadSceneNow(layer.scene);
      engine.RunUntil(layer.until);
      for (const char* path : layer.press) {
        lg::GameObject* go = lg::FindByScenePath(engine, path);
        ASSERT_NE(go, nullptr) << path;
        ASSERT_TRUE(lg::UiPointer::Press(*go)) << path;
        engine.Step();
      }

      // The sky and yard above and below the picture, and the picture itself across the width.
      const lg::Camera* cam = lg::Camera::main();
      ASSERT_NE(cam, nullptr);
      const lg::Vec3 lo = cam->ViewportToWorldPoint({0, 0, 0});
      const lg::Vec3 hi = cam->ViewportToWorldPoint({1, 1, 0});
      // The picture's 16:9 frame stays whole in view, never blown up past the screen's sides.
      EXPECT_LE(lo.x, -3 * 16.0f / 9 + 1e-3f);
      EXPECT_GE(hi.x, 3 * 16.0f / 9 - 1e-3f);
      EXPECT_LE(lo.y, -3);
      EXPECT_GE(hi.y, 3);
      for (const char* path : {"Edges", "Background"}) {
        lg::GameObject* go = lg::FindByScenePath(engine, path);
        ASSERT_NE(go, nullptr) << path;
        const auto& c = go->GetComponent<lg::SpriteRenderer>()->Quad().corners;
        const auto [x0, x1] = std::minmax({c[0].x, c[1].x, c[2].x, c[3].x});
        const auto [y0, y1] = std::minmax({c[0].y, c[1].y, c[2].y, c[3].y});
        EXPECT_LE(x0, lo.x) << path;
        EXPECT_GE(x1, hi.x) << path;
        if (std::string_view(path) == "Edges") {
          EXPECT_LE(y0, lo.y);
          EXPECT_GE(y1, hi.y);
        }
      }

      lg::GameObject* root = lg::FindByScenePath(engine, layer.root);
      ASSERT_NE(root, nullptr);
      ASSERT_TRUE(root->activeInHierarchy());
      if (layer.modal) {
        const lg::Rect r = root->GetComponent<lg::RectTransform>()->screenRect();
        EXPECT_LE(r.x, 0);
        EXPECT_LE(r.y, 0);
        EXPECT_GE(r.x + r.width, static_cast<float>(s.w));
        EXPECT_GE(r.y + r.height, static_cast<float>(s.h));
      }
      std::vector<Placed> buttons;
      CollectButtons(*root, buttons);
      EXPECT_EQ(buttons.size(), layer.buttons);
      ExpectPressable(buttons, s.w, s.h, s.phone ? kFinger : 0.0f);
      // On a screen no wider than 16:9 each button stands where it does on the picture at 16:9
      // (wider screens take the corner buttons out to their corners).
      for (const Placed& b : buttons) {
        const lg::Vec3 at =
            cam->ScreenToWorldPoint({b.rect.x + b.rect.width / 2, b.rect.y + b.rect.height / 2, 0});
        if (!home.contains(b.name)) {
          ASSERT_EQ(s.w * 9, s.h * 16) << "the first shape is 16:9";
          home[b.name] = at;
        } else if (s.w * 9 <= s.h * 16) {
          EXPECT_NEAR(at.x, home[b.name].x, 0.02f) << b.name;
          EXPECT_NEAR(at.y, home[b.name].y, 0.02f) << b.name;
        }
      }
    }
  }
}

// The loading screen's title slides in from above the screen on every shape, the tall ones too
// (where the view reaches higher than at 16:9), and lands where it does at 16:9.
TEST_F(FrontEndLayout, TheLoadingTitleSlidesInFromOffScreenOnEveryShape) {
  lg::Vec3 home;  // where it lands at 16:9, the first shape
  for (const LayoutShape& s : kLayoutShapes) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    lg::Screen::SetSize(s.w, s.h);
    lg::Engine engine(lg::EngineConfig{1.0 / 60.0, 1});
    lg::SceneLoader loader;
    engine.SetSceneSource(&loader);
    engine.LoadSceneNow("Loading");
    lg::GameObject* layer = lg::FindByScenePath(engine, "LoadingLayer");
    lg::GameObject* title = lg::FindByScenePath(engine, "LoadingLayer/Title");
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(title, nullptr);
    for (int frame = 0; frame < 600 && !layer->activeInHierarchy(); ++frame) engine.Step();
    ASSERT_TRUE(layer->activeInHierarchy());
    const float top = lg::Camera::main()->ViewportToWorldPoint({0, 1, 0}).y;
    const auto& c = title->GetComponent<lg::SpriteRenderer>()->Quad().corners;
    EXPECT_GE(std::min({c[0].y, c[1].y, c[2].y, c[3].y}), top - 1e-3f) << "seen before it slides";
    engine.RunUntil(8);
    const lg::Vec3 at = title->transform().position();
    if (&s == kLayoutShapes) home = at;
    EXPECT_NEAR(at.x, home.x, 1e-4f);
    // Within one frame's travel: the slide's last step overshoots, further where it is faster.
    EXPECT_NEAR(at.y, home.y, 0.2f);
  }
}

}  // namespace
}  // namespace e2e
