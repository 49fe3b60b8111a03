// The endless stage: waves that grow with their number (more zombies, tougher kinds, a large
// wave at its interval), the same for the same seed; the wave on the shelf; the loss that
// shows the wave reached and the best and stores it; and a clean teardown after the loss.
#include <gtest/gtest.h>

#include <string>

#include "core/endless_best.h"
#include "core/endless_waves.h"
#include "core/game_tips.h"
#include "platform/ui/ui.h"
#include "stage_fixture.h"

namespace game::testing {
namespace {

class Endless : public StageScene {
 protected:
  void SetUp() override {
    StageScene::SetUp();
    controller["readyTime"] = 1;
    endless = {{"type", "EndlessWaves"},
               {"kinds", Json::array({{{"zombie", "walker"}, {"fromWave", 1}},
                                      {{"zombie", "walker"}, {"fromWave", 3}},
                                      {{"zombie", "walker"}, {"fromWave", 8}}})},
               {"largeEvery", 3},
               {"firstCount", 1},
               {"countGrowth", 1},
               {"largeFactor", 2},
               {"firstGap", 10},
               {"gapStep", 0},
               {"minGap", 10},
               {"clearPause", 100},
               {"largeClearWait", 4},
               {"waveLabel", "Hud/Wave"},
               {"resultLabel", "Hud/Result/Text"},
               {"resultPanel", "Hud/Result"}};
    moreObjects.push_back(Json::parse(R"({"name": "Hud", "components": [{"type": "Canvas"}],
      "children": [
        {"name": "Wave", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
        {"name": "Result", "components": [{"type": "RectTransform"}, {"type": "Image"}],
         "children": [{"name": "Text", "components": [{"type": "RectTransform"},
                                                       {"type": "Text"}]}]}]})"));
  }
  void Start() {
    besideController.push_back(endless);
    Load();
    engine.Run(3);
    Controller().AfterSelectCard();
  }
  EndlessWaves& Waves() {
    return *GameObject::Find("GameController")->GetComponent<EndlessWaves>();
  }
  std::string Text(const char* path) { return FindByPath(path)->GetComponent<lg::Text>()->text; }
  GameObject* FindByPath(const std::string& path) {
    GameObject* go = GameObject::Find("Hud");
    const std::string rest = path.substr(4);
    return rest.empty() ? go : go->transform().Find(rest);
  }
  void LoseNow() {
    for (auto& list : Model().zombieList) {
      if (GameObject* z = list.empty() ? nullptr : list.front().get()) {
        z->transform().SetPosition({-2.5f, z->transform().position().y, 0});
        engine.Step();
        return;
      }
    }
    FAIL() << "no zombie to lose with";
  }

  Json endless;
};

TEST_F(Endless, WavesGrowInCountAndToughnessWithALargeWaveAtItsInterval) {
  Start();
  EndlessWaves& w = Waves();
  w.largeEvery = 5;
  w.firstCount = 2;
  w.countGrowth = 0.5f;
  w.largeFactor = 2.5f;
  // Counts by the formula, large waves at every fifth, none of a kind before its wave.
  struct Case {
    int wave;
    bool large;
    uint32_t zombies;
  };
  for (const Case& c :
       {Case{1, false, 2}, Case{2, false, 3}, Case{4, false, 4}, Case{5, true, 10},
        Case{6, false, 5}, Case{10, true, 16}, Case{11, false, 7}, Case{40, true, 54}}) {
    SCOPED_TRACE(c.wave);
    const EndlessWaves::Plan plan = w.MakeWave(c.wave);
    EXPECT_EQ(plan.large, c.large);
    EXPECT_EQ(plan.total(), c.zombies);
    if (c.wave < 3) {
      EXPECT_EQ(plan.counts[1], 0u);
    }
    if (c.wave < 8) {
      EXPECT_EQ(plan.counts[2], 0u);
    }
  }
  // The square term makes the late waves grow faster than the early ones.
  w.countAccel = 0.01f;
  EXPECT_EQ(w.MakeWave(21).total(), 16u);  // 2 + 0.5 × 20 + 0.01 × 400
  EXPECT_EQ(w.MakeWave(20).total(), 38u);  // (2 + 9.5 + 3.61) × 2.5, rounded
  w.countAccel = 0;
  // Toughness: the share of the later kinds rises with the wave, over many seeds.
  double last = -1;
  for (int wave : {1, 3, 5, 8, 11, 16}) {
    SCOPED_TRACE(wave);
    double kindSum = 0, zombies = 0;
    for (uint64_t seed = 1; seed <= 200; ++seed) {
      w.seed = seed * 7919;
      const EndlessWaves::Plan plan = w.MakeWave(wave);
      for (size_t k = 0; k < plan.counts.size(); ++k) kindSum += double(k) * plan.counts[k];
      zombies += plan.total();
    }
    const double toughness = kindSum / zombies;
    EXPECT_GT(toughness, last);
    last = toughness;
  }
}

TEST_F(Endless, TheSameSeedMakesTheSameWavesAndAnotherSeedOthers) {
  Start();
  EndlessWaves& w = Waves();
  w.countGrowth = 2;
  std::vector<std::vector<uint32_t>> first, again, other;
  for (auto* out : {&first, &again, &other}) {
    w.seed = out == &other ? 99 : 42;
    for (int wave = 1; wave <= 30; ++wave) out->push_back(w.MakeWave(wave).counts);
  }
  EXPECT_EQ(first, again);
  EXPECT_NE(first, other);
}

TEST_F(Endless, TheShelfShowsTheWaveAndALargeWaveComesAfterItsLeadIn) {
  Start();
  EXPECT_EQ(Text("Hud/Wave"), "");  // nothing before the first wave
  Run(1.05);                        // the ready time
  EXPECT_EQ(Text("Hud/Wave"), "第 1 波");
  EXPECT_EQ(ZombieCount(), 1);
  Run(10);
  EXPECT_EQ(Text("Hud/Wave"), "第 2 波");
  EXPECT_EQ(ZombieCount(), 3);
  // Wave 3 is large: it waits up to 4 s for a clear lawn, 3 s more, shows its label, 3 s more.
  Run(10 + 4 + 3 + 0.1);
  EXPECT_EQ(LabelShown(), "approach");
  EXPECT_EQ(Text("Hud/Wave"), "第 2 波");
  EXPECT_EQ(Played("huge"), 1);
  Run(3);
  EXPECT_EQ(Text("Hud/Wave"), "第 3 波");
  EXPECT_EQ(ZombieCount(), 3 + 6);  // 3 by the formula, twice that as a large wave
  EXPECT_FALSE(Controller().won());
}

TEST_F(Endless, TheLossShowsTheWaveReachedAndStoresOnlyABetterBest) {
  struct Case {
    int storedBest;  // 0: none
    const char* result;
    int bestAfter;
  };
  for (const Case& c :
       {Case{0, "坚持到第 2 波\n<color=yellow>新纪录！</color>最佳：第 2 波", 2},
        Case{5, "坚持到第 2 波\n最佳：第 5 波", 5}, Case{2, "坚持到第 2 波\n最佳：第 2 波", 2}}) {
    SCOPED_TRACE(c.storedBest);
    store.DeleteKey(kEndlessBestKey);
    if (c.storedBest) store.SetInt(kEndlessBestKey, c.storedBest);
    besideController = Json::array();
    Start();
    EXPECT_FALSE(FindByPath("Hud/Result")->activeSelf());
    Run(1.05 + 10);
    ASSERT_EQ(Text("Hud/Wave"), "第 2 波");
    LoseNow();
    EXPECT_TRUE(Controller().hasLostGame);
    EXPECT_TRUE(FindByPath("Hud/Result")->activeSelf());
    EXPECT_EQ(Text("Hud/Result/Text"), c.result);
    EXPECT_EQ(store.GetInt(kEndlessBestKey), c.bestAfter);
    EXPECT_FALSE(store.HasKey("Level"));
    // No wave comes after the loss, and the stage is never won.
    Run(30);
    EXPECT_EQ(Text("Hud/Wave"), "第 2 波");
    EXPECT_FALSE(Controller().won());
  }
}

TEST_F(Endless, TheGameTearsDownCleanlyAfterALoss) {
  Start();
  Run(1.05 + 10 + 2);
  LoseNow();
  ASSERT_TRUE(Controller().hasLostGame);
  Run(1);
  Write("scenes/Empty.scene.json", R"({"name": "Empty", "objects": []})");
  engine.LoadSceneNow("Empty");
  engine.Step();
  EXPECT_EQ(EndlessWaves::Current(), nullptr);
  EXPECT_EQ(GameController::Current(), nullptr);
  EXPECT_EQ(ZombieCount(), 0);
}

TEST_F(Endless, AStageThatCannotMakeAWaveIsRefusedAsItLoads) {
  struct Case {
    const char* field;
    Json value;
    const char* message;
  };
  for (const Case& c :
       {Case{"kinds", Json::array(), "field `kinds`: must name at least one zombie"},
        Case{"kinds", Json::array({{{"zombie", "walker"}, {"fromWave", 2}}}),
             "field `kinds[0].fromWave`: must be 1"},
        Case{"largeEvery", 0, "field `largeEvery`: must be at least 1"},
        Case{"countGrowth", 50, "field `countGrowth`: must be from 0 to 5"},
        Case{"minGap", 0, "field `minGap`: must be above 0"}}) {
    SCOPED_TRACE(c.field);
    Json bad = endless;
    bad[c.field] = c.value;
    besideController = Json::array({bad});
    try {
      Load();
      ADD_FAILURE() << "loaded";
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace game::testing
