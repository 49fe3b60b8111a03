#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "core/game_tips.h"
#include "core/progress_bar.h"
#include "platform/ui/ui.h"
#include "stage_fixture.h"
#include "zombies/zombie_move.h"

namespace game::testing {

// Counts presses of the scene's "btn_menu".
class ClickProbe : public Component {
  LG_COMPONENT(ClickProbe)
 public:
  static void Describe(TypeBuilder& t) { t.method("Clicked", &ClickProbe::Clicked); }
  void Clicked() { ++clicks; }
  int clicks = 0;
};
LG_REGISTER_COMPONENT(ClickProbe);

namespace {

Json OneWave(float percentage, int count, bool large = false, int type = 0) {
  return {{"isLargeWave", large},
          {"percentage", percentage},
          {"zombieData", Json::array({{{"zombieType", type}, {"count", count}}})}};
}

class StageWorkflow : public StageScene {
 protected:
  // Loads the stage, lets the ready phase show the dialog and confirms the cards.
  void StartWaves() {
    Load();
    engine.Run(3);
    Controller().AfterSelectCard();
  }
  bool Active(const char* name) { return GameObject::Find(name)->activeInHierarchy(); }
};

TEST_F(StageWorkflow, FirstFramesResetTheModelHideTheHudAndStartTheMusic) {
  controller["initSun"] = 75;
  controller["inDay"] = false;
  Model().sun = 999;
  Model().zombieList[2].push_back(engine.CreateObject("leftover"));
  Load();
  engine.Step();
  EXPECT_EQ(Model().sun, 75);
  EXPECT_FALSE(Model().inDay);
  EXPECT_TRUE(Model().zombieList[2].empty());
  for (const char* hidden : {"ProgressBar", "CardDialog", "SunLabel", "ShovelBg"}) {
    EXPECT_FALSE(Active(hidden)) << hidden;
  }
  ASSERT_EQ(Played("bgm"), 1);
  EXPECT_TRUE(AudioSystem::Get()->events().back().loop);
  engine.Step();
  EXPECT_FALSE(Active("CardDialog"));
  engine.Step();  // two frames later the counter and the dialog appear
  EXPECT_TRUE(Active("SunLabel"));
  EXPECT_TRUE(Active("CardDialog"));
  EXPECT_FALSE(Active("ShovelBg"));
}

TEST_F(StageWorkflow, WavesAreReleasedAtTheirShareOfThePlayTime) {
  controller["WayFrom"] = 2;
  controller["WayTo"] = 3;
  controller["waves"] = {OneWave(0, 1), OneWave(0.5f, 2)};
  StartWaves();
  EXPECT_TRUE(Active("ShovelBg"));
  Run(1.98);
  EXPECT_EQ(ZombieCount(), 0);
  EXPECT_FALSE(Active("ProgressBar"));
  Run(0.04);  // ready time over: the bar shows and the wave at 0 comes at once
  EXPECT_TRUE(Active("ProgressBar"));
  EXPECT_EQ(Played("coming"), 1);
  EXPECT_EQ(ZombieCount(), 1);
  Run(4.9);
  EXPECT_EQ(ZombieCount(), 1);
  Run(0.2);  // progress 5 of 10 seconds
  EXPECT_EQ(ZombieCount(), 3);
  ASSERT_EQ(Model().zombieList[2].size(), 3u);  // every zombie walks row 2
  for (const auto& z : Model().zombieList[2]) {
    Vec3 p = z->transform().position();
    EXPECT_NEAR(p.y, -0.4f, 1e-5);
    EXPECT_GE(p.x, 6.2f);
    EXPECT_LE(p.x, 7.2f);
    EXPECT_EQ(z->GetComponent<ZombieMove>()->row, 2);
    EXPECT_EQ(z->transform().Find("zombie")->GetComponent<SpriteRenderer>()->sortingOrder, 3002);
  }
}

TEST_F(StageWorkflow, LargeWaveHoldsTheBarThroughItsLeadInAndTheLastShowsTheFinalLabel) {
  controller["readyTime"] = 1;
  controller["waves"] = Json::array({OneWave(0.2f, 1, true)});
  StartWaves();
  auto* bar = GameObject::Find("ProgressBar");
  ASSERT_EQ(bar->transform().childCount(), 3);  // full, head and one flag
  EXPECT_NEAR(bar->transform().GetChild(2)->transform().localPosition.x, 0.69f - 1.38f * 0.2f,
              1e-5);
  Run(3.05);  // progress reached 2 of 10 s: the lead-in stops the bar
  float held = Controller().elapsedTime;
  EXPECT_NEAR(held, 2, 0.05);
  Run(2.9);
  EXPECT_EQ(Played("huge"), 0);
  Run(0.1);  // 3 s after the lawn was found clear
  EXPECT_EQ(LabelShown(), "approach");
  EXPECT_EQ(Played("huge"), 1);
  EXPECT_EQ(ZombieCount(), 0);
  Run(2.9);
  EXPECT_FLOAT_EQ(Controller().elapsedTime, held);
  EXPECT_EQ(ZombieCount(), 0);
  Run(0.1);  // the lead-in is over: final label and sound, then the zombies
  EXPECT_EQ(LabelShown(), "final");
  EXPECT_EQ(Played("finalsound"), 1);
  EXPECT_EQ(ZombieCount(), 1);
  Run(0.5);
  EXPECT_GT(Controller().elapsedTime, held);
}

TEST_F(StageWorkflow, ClearedLawnWinsStoresTheLevelAndStaysWhenTheNextSceneIsMissing) {
  controller["readyTime"] = 1;
  controller["waves"] = Json::array({OneWave(0, 2)});
  StartWaves();
  Run(1.1);
  ASSERT_EQ(ZombieCount(), 2);
  ClearLawn();
  Run(4.5);  // the clear test polls every 2.1 s, then 2 s more
  EXPECT_EQ(Played("win"), 1);
  EXPECT_EQ(store.GetInt("Level", 0), 2);
  EXPECT_EQ(GameController::releasedLevelStatic, 2);
  Run(2.1);
  EXPECT_TRUE(Log::Contains("Map"));  // no "Map" scene here: logged, and the stage stays
  EXPECT_EQ(engine.activeScene(), "Stage");
}

TEST_F(StageWorkflow, WinningStoresLevelOnlyWhenNotLowerThanTheStoredOne) {
  struct Case {
    int stored;
    int released;
    int after;
  };
  for (Case c : {Case{3, 2, 3}, Case{2, 2, 2}, Case{2, 4, 4}}) {
    store.SetInt("Level", c.stored);
    controller["releasedLevel"] = c.released;
    controller["readyTime"] = 0.5;
    Load();
    engine.Run(3);
    Controller().AfterSelectCard();
    Run(3);
    EXPECT_EQ(store.GetInt("Level", 0), c.after) << c.stored << " " << c.released;
  }
}

// A stage file with such a type is refused as it loads (bad_content_test); a table set up in
// code still meets the spawner's guard.
TEST_F(StageWorkflow, WrongZombieTypeSetInCodeEndsTheWavesButTheStageRunsOn) {
  controller["readyTime"] = 0.5;
  Load();
  Wave bad;
  bad.zombieData = {
      {ZombieType::Zombie1, 1}, {static_cast<ZombieType>(7), 1}, {ZombieType::Zombie1, 1}};
  Wave later;
  later.percentage = 0.1f;
  later.zombieData = {{ZombieType::Zombie1, 3}};
  Controller().waves = {bad, later};
  engine.Run(3);
  Controller().AfterSelectCard();
  Run(5);
  EXPECT_TRUE(Log::Contains("Wrong zombie type"));
  EXPECT_EQ(ZombieCount(), 1);  // made before the bad entry; nothing after it
  GameObject* zombie = nullptr;
  for (auto& list : Model().zombieList) {
    if (!list.empty()) zombie = list.front().get();
  }
  ASSERT_NE(zombie, nullptr);
  zombie->transform().SetPosition({-2.5f, 0, 0});
  engine.Step();
  EXPECT_TRUE(Controller().hasLostGame);  // the lose test still works
}

TEST_F(StageWorkflow, ZombiePastTheHouseLineLosesAndLaterPressesGoToTheMenuButton) {
  controller["waves"] = Json::array({OneWave(0, 1)});
  controller["readyTime"] = 0.1;
  StartWaves();
  Run(0.5);
  GameObject* zombie = nullptr;
  for (auto& list : Model().zombieList) {
    if (!list.empty()) zombie = list.front().get();
  }
  ASSERT_NE(zombie, nullptr);
  PressWorld({0, 0, 0});
  engine.Step();
  EXPECT_EQ(GameObject::Find("Probe")->GetComponent<ClickProbe>()->clicks, 0);
  zombie->transform().SetPosition({-2.4f, zombie->transform().position().y, 0});
  engine.Step();
  EXPECT_FALSE(Controller().hasLostGame);  // exactly at the line is not past it
  zombie->transform().SetPosition({-2.41f, zombie->transform().position().y, 0});
  engine.Step();
  EXPECT_TRUE(Controller().hasLostGame);
  EXPECT_EQ(LabelShown(), "lost");
  EXPECT_EQ(Played("lose"), 1);
  EXPECT_FALSE(AudioSystem::Get()->events().back().loop);
  EXPECT_FALSE(Controller().IsInvoking("ProduceSun"));
  Run(1);
  EXPECT_EQ(Played("lose"), 1);
  PressWorld({3, -1, 0});
  engine.Step();
  EXPECT_EQ(GameObject::Find("Probe")->GetComponent<ClickProbe>()->clicks, 1);
}

TEST_F(StageWorkflow, SkySunFallsOnlyOnDayStages) {
  for (bool day : {true, false}) {
    controller["inDay"] = day;
    controller["sunInterval"] = 2;
    StartWaves();
    Run(1.9);
    EXPECT_EQ(GameObject::Find("Sun"), nullptr);
    Run(0.2);
    GameObject* sun = GameObject::Find("Sun");
    EXPECT_EQ(sun != nullptr, day);
    if (sun) {
      EXPECT_NEAR(sun->transform().position().y, 3.8f - 0.1f, 0.15f);  // falls 1 unit a second
      EXPECT_GE(sun->transform().position().x, -2.0f);
      EXPECT_LE(sun->transform().position().x, 5.2f);
    }
  }
}

TEST_F(StageWorkflow, MKeyAddsFiftySunInEveryPhase) {
  Load();
  engine.Run(3);  // the card dialog is up
  int before = Model().sun;
  Key(KeyCode::M);
  engine.Step();
  Key(KeyCode::M);
  engine.Step();
  EXPECT_EQ(Model().sun, before + 100);
}

TEST_F(StageWorkflow, EmptyWaveTableIsWonTwoSecondsAfterTheReadyPhase) {
  controller["readyTime"] = 1;
  StartWaves();
  Run(2.95);
  EXPECT_EQ(Played("win"), 0);
  Run(0.1);
  EXPECT_EQ(Played("win"), 1);
  EXPECT_TRUE(Active("ProgressBar"));
}

// The load refuses a day stage without a sky-sun interval; a night stage has no use for one.
TEST_F(StageWorkflow, NightStageLoadsWithoutASunInterval) {
  controller["inDay"] = false;
  controller["sunInterval"] = 0;
  EXPECT_NO_THROW(Load());
  controller["inDay"] = true;
  EXPECT_THROW(Load(), AssetError);
}

// The load refuses these values; a controller changed in code still gets every wave.
TEST_F(StageWorkflow, WithoutAPlayTimeEveryWaveIsDueAtOnce) {
  controller["readyTime"] = 0.5;
  controller["waves"] = {OneWave(0.5f, 1), OneWave(1, 2)};
  Load();
  engine.Run(3);
  Controller().playTime = 0;
  Controller().waves[1].percentage = 1.5f;
  Controller().AfterSelectCard();
  Run(0.6);
  EXPECT_EQ(ZombieCount(), 3);
}

// After the loss a press goes to the menu button the way a press on it would: once, and only
// when the button is shown, enabled and interactable.
TEST_F(StageWorkflow, AfterALossAPressClicksTheMenuButtonOnlyAsThePlayerCould) {
  struct Case {
    const char* what;
    bool active, enabled, interactable, onTheButton;
    int clicks;
  };
  const Case cases[] = {
      {"press on the lawn", true, true, true, false, 1},
      {"press on the button itself", true, true, true, true, 1},
      {"button not interactable", true, true, false, false, 0},
      {"button switched off", true, false, true, false, 0},
      {"button hidden", false, true, true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    controller["waves"] = Json::array({OneWave(0, 1)});
    controller["readyTime"] = 0.1;
    StartWaves();
    Run(0.5);
    for (auto& list : Model().zombieList) {
      for (auto& z : list) z->transform().SetPosition({-2.5f, 0, 0});
    }
    engine.Step();
    ASSERT_TRUE(Controller().hasLostGame);
    GameObject* menu = GameObject::Find("btn_menu");
    auto* button = menu->GetComponent<Button>();
    menu->SetActive(c.active);
    button->SetEnabled(c.enabled);
    button->interactable = c.interactable;
    if (c.onTheButton) {
      const Rect r = menu->GetComponent<RectTransform>()->screenRect();
      const float x = r.x + r.width / 2, y = r.y + r.height / 2;
      auto& in = *engine.GetModule<Input>();
      in.Inject({InputEvent::Type::PointerDown, x, y, 0, KeyCode::None});
      in.Inject({InputEvent::Type::PointerUp, x, y, 0, KeyCode::None});
    } else {
      PressWorld({3, -1, 0});
    }
    engine.Step();
    EXPECT_EQ(GameObject::Find("Probe")->GetComponent<ClickProbe>()->clicks, c.clicks);
  }
}

TEST_F(StageWorkflow, EntriesWithCountZeroMakeNoZombie) {
  controller["readyTime"] = 0.5;
  controller["waves"] = {{{"isLargeWave", false},
                          {"percentage", 0},
                          {"zombieData",
                           {{{"zombieType", 0}, {"count", 0}},
                            {{"zombieType", 0}, {"count", 2}},
                            {{"zombieType", 0}, {"count", 0}}}}},
                         OneWave(0.1f, 0)};
  StartWaves();
  Run(1.6);  // both waves are out: 0.5 s of ready time and 1 s of progress
  EXPECT_EQ(ZombieCount(), 2);
  EXPECT_EQ(Played("finalsound"), 1);
  ClearLawn();
  Run(5);
  EXPECT_EQ(ZombieCount(), 0);
  EXPECT_EQ(Played("win"), 1);  // a last wave of nothing still ends the stage
}

// The clear test looks again every 2.1 s: a lawn cleared just before the second look is won 2 s
// after it. A cadence of 2.0 would win at t0 + 6 and one of 2.5 at t0 + 4.5.
TEST_F(StageWorkflow, ClearLawnIsLookedForEvery2Point1Seconds) {
  controller["readyTime"] = 1;
  controller["waves"] = Json::array({OneWave(0, 1)});
  StartWaves();
  while (ZombieCount() == 0 && Now() < 5) engine.Step();
  const double t0 = Now();  // the wave's frame: the first look finds it
  ASSERT_EQ(ZombieCount(), 1);
  Run(2.05);
  ClearLawn();
  Run(4.05 - (Now() - t0));
  EXPECT_EQ(Played("win"), 0) << "won " << Now() - t0 << " s after the wave";
  Run(0.15);
  EXPECT_EQ(Played("win"), 1) << Now() - t0 << " s after the wave";
}

// Sky suns start at height 3.8 over a random x of the lawn, fall straight down at one unit a
// second and stop at a random height from -2.6 to 2.3, after 1.5 to 6.4 seconds.
TEST_F(StageWorkflow, SkySunLandsWithinTheLawnAfterFallingAtOneUnitASecond) {
  controller["sunInterval"] = 1;
  controller["waves"] = Json::array({OneWave(0, 1)});  // a zombie that stands keeps the stage going
  StartWaves();
  struct Fall {
    double born = 0, stopped = 0;
    Vec3 start, last;
  };
  std::map<uint64_t, Fall> falls;
  for (int f = 0; f < Frames(40); ++f) {
    engine.Step();
    for (GameObject* go : engine.objects()) {
      if (go->name != "Sun" || go->IsDestroying()) continue;
      const Vec3 p = go->transform().position();
      auto [it, fresh] = falls.try_emplace(go->id());
      Fall& fall = it->second;
      if (fresh) {
        fall.born = Now();  // made in this frame's scheduled call; its fall starts next frame
        fall.start = p;
        fall.stopped = Now();
      } else if (p.y != fall.last.y) {
        fall.stopped = Now();
      }
      fall.last = p;
    }
  }
  ASSERT_GE(falls.size(), 30u);
  float lowest = 10, highest = -10;
  for (const auto& [id, fall] : falls) {
    if (fall.born > Now() - 8) continue;  // still falling when the run ended
    const float landed = fall.last.y;     // the last step may overshoot by up to one frame's fall
    const double time = fall.stopped - fall.born;
    EXPECT_FLOAT_EQ(fall.start.y, 3.8f);
    EXPECT_FLOAT_EQ(fall.last.x, fall.start.x);
    EXPECT_GE(fall.start.x, -2.0f);
    EXPECT_LE(fall.start.x, 5.2f);
    EXPECT_GE(landed, -2.6f - kDt);
    EXPECT_LE(landed, 2.3f);
    EXPECT_NEAR(time, 3.8 - landed, 1e-3) << "landed at " << landed;  // one unit a second
    EXPECT_GE(time, 1.5 - 1e-6);
    EXPECT_LE(time, 6.4 + kDt);
    lowest = std::min(lowest, landed);
    highest = std::max(highest, landed);
  }
  EXPECT_LT(lowest, -1.0f);  // heights spread over the lawn
  EXPECT_GT(highest, 1.0f);
}

// A win presents the plant that nextStage names by number; a name that is neither "Map" nor a
// number is logged and the game stays on the won stage.
TEST_F(StageWorkflow, NextStageAsAPlantNumberOrABadName) {
  std::filesystem::create_directories(root / "text");
  Write("text/carddata.json", R"({"cardInfos": [{"COST": "c0"}, {"COST": "c1"}, {"COST": "c2"},
                                                 {"COST": "c3"}]})");
  struct Case {
    const char* nextStage;
    const char* cost;  // shown by the almanac view; "" when it stays hidden
  };
  for (Case c : {Case{"3", "c3"}, Case{"0", "c0"}, Case{"Mapp", ""}, Case{"3a", ""}, Case{" 3", ""},
                 Case{"", ""}}) {
    SCOPED_TRACE(std::string("nextStage \"") + c.nextStage + "\"");
    Log::Clear();
    controller["readyTime"] = 0.5;
    controller["nextStage"] = c.nextStage;
    Load();
    // The almanac view with the one part it fills that the test reads.
    auto child = [&](GameObject* parent, const char* name) {
      GameObject* go = engine.CreateObject(name);
      go->transform().SetParent(parent, false);
      return go;
    };
    GameObject* view = engine.CreateObject("CardInfoView");
    GameObject* cost = child(child(child(view, "bg"), "numParent"), "txt_cost");
    auto* text = static_cast<Text*>(engine.AddComponentRaw(*cost, Text::StaticType()));
    engine.AddComponentRaw(*view, *TypeRegistry::Find("CardInfoView"));
    engine.Awaken(*view);
    ASSERT_FALSE(view->activeSelf());
    const int wins = Played("win");
    engine.Run(3);
    Controller().AfterSelectCard();
    Run(2.6);
    ASSERT_EQ(Played("win"), wins + 1);
    Run(2.1);
    EXPECT_EQ(view->activeSelf(), c.cost[0] != 0);
    EXPECT_EQ(text->text, c.cost);
    EXPECT_EQ(Log::Contains("neither Map nor a plant index"), c.cost[0] == 0);
    EXPECT_EQ(engine.activeScene(), "Stage");
  }
}

}  // namespace
}  // namespace game::testing
