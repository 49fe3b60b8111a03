// The campaign's stages as they ship, by day and by night, played by the scripted player
// through the headless runner: it wins each of them over a few seeds and the stored "Level"
// moves on to the stage's releasedLevel, and the win leads to the map or to the almanac page of
// the plant the stage awards; with the cards chosen and nothing planted each is lost.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "e2e_support.h"

namespace e2e {
namespace {

struct Stage {
  std::string name;
  int releasedLevel = 0;
  std::string award;  // "Map", or the plant whose almanac page the win shows
};
void PrintTo(const Stage& s, std::ostream* os) { *os << s.name; }

json SourceScene(const std::string& name) {
  return ReadJson(fs::path(LAWNGUARD_SOURCE_ASSETS) / "scenes" / (name + ".scene.json"));
}
const json* ControllerOf(const json& objects) {
  for (const json& o : objects) {
    if (o.contains("components")) {
      if (const json* c = ComponentOf(o, "GameController")) return c;
    }
    if (o.contains("children")) {
      if (const json* c = ControllerOf(o["children"])) return c;
    }
  }
  return nullptr;
}

// The campaign as the build lists it: StageK releases stage K+1, whatever it awards.
std::vector<Stage> CampaignStages(bool inDay) {
  std::vector<Stage> stages;
  const json build = ReadJson(fs::path(LAWNGUARD_SOURCE_ASSETS) / "scenes/build.json");
  for (const json& entry : build) {
    const std::string name = entry;
    if (!name.starts_with("Stage")) continue;
    const json scene = SourceScene(name);
    const json* controller = ControllerOf(scene["objects"]);
    if (!controller || controller->value("inDay", true) != inDay) continue;
    stages.push_back({name, std::stoi(name.substr(5)) + 1, controller->value("nextStage", "")});
  }
  return stages;
}

// The plant picture on the almanac page that a won stage shows, or "Map" once it has gone on.
std::string WonInto(const json& end) {
  if (end["scene"] == "Map") return "Map";
  for (const json* card : Objects(end, "card")) {
    const json* image = ComponentOf(*card, "Image");
    if ((*card)["activeInHierarchy"] && image && image->contains("sprite") &&
        (*image)["sprite"].is_string())
      return (*image)["sprite"];
  }
  return "nothing";
}
constexpr const char* kSeeds[] = {"1", "2", "3"};

class Campaign : public ::testing::TestWithParam<Stage> {};

TEST_P(Campaign, TheScriptedPlayerWinsOverSeveralSeedsAndLevelMovesOn) {
  const Stage& stage = GetParam();
  for (const char* seed : kSeeds) {
    SCOPED_TRACE(stage.name + " seed " + seed);
    TempDir dir;
    RunResult r = RunGame({"--scene", stage.name, "--autoplay", "--seed", seed, "--store",
                           (dir / "save.json").string(), "--dump", (dir / "dump.json").string()},
                          dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    json end = ReadJson(dir / "dump.json");
    EXPECT_EQ(Played(end, "music_win"), 1);
    EXPECT_EQ(Played(end, "music_lose"), 0);
    EXPECT_EQ(end["store"].value("Level", 0), stage.releasedLevel);
    EXPECT_EQ(json::parse(ReadAll(dir / "save.json")).value("Level", 0), stage.releasedLevel);
    EXPECT_EQ(WonInto(end), stage.award);
  }
}

TEST_P(Campaign, WithNothingPlantedTheStageIsLost) {
  const Stage& stage = GetParam();
  TempDir dir;
  // The cards are taken as offered and the stage starts; then the player only watches.
  dir.Put("in.txt", "0.9 press -0.1 1.07\n1 press-ui Canvas/CardDialog/btn_start\n");
  RunResult r = RunGame(
      {"--scene", stage.name, "--seed", "1", "--until", "240", "--input", (dir / "in.txt").string(),
       "--store", (dir / "save.json").string(), "--dump", (dir / "dump.json").string()},
      dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  json end = ReadJson(dir / "dump.json");
  EXPECT_EQ(Played(end, "music_lose"), 1);
  EXPECT_EQ(Played(end, "music_win"), 0);
  EXPECT_FALSE(end["store"].contains("Level"));
}

std::string NameOf(const ::testing::TestParamInfo<Stage>& info) { return info.param.name; }
// No sky sun at night: the mushrooms' own.
INSTANTIATE_TEST_SUITE_P(DayStages, Campaign, ::testing::ValuesIn(CampaignStages(true)), NameOf);
INSTANTIATE_TEST_SUITE_P(NightStages, Campaign, ::testing::ValuesIn(CampaignStages(false)), NameOf);

}  // namespace
}  // namespace e2e
