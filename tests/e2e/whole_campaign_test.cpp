// The whole campaign on one seed, as a new player meets it: from a fresh save the scripted
// player starts on the map, presses the newest stage, plays it, closes the almanac page of the
// plant it awards and goes on from the map, stage after stage. At the end "Level" stands past
// the last stage, every stage button of the map is open, and so is the endless stage.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "e2e_support.h"

namespace e2e {
namespace {

// The campaign as the build lists it, in order, with what each stage's win shows: the plant
// index of its almanac page, or "" when it leads to the map.
struct Stage {
  std::string name, award;
};
std::vector<Stage> Campaign(bool* listsEndless) {
  std::vector<Stage> stages;
  const json build = ReadJson(fs::path(LAWNGUARD_SOURCE_ASSETS) / "scenes/build.json");
  *listsEndless = false;
  for (const json& entry : build) {
    const std::string name = entry;
    *listsEndless = *listsEndless || name == "Endless";
    if (!std::regex_match(name, std::regex("Stage[0-9]+"))) continue;
    const json scene =
        ReadJson(fs::path(LAWNGUARD_SOURCE_ASSETS) / "scenes" / (name + ".scene.json"));
    std::string next = "Map";
    for (const json& o : scene["objects"]) {
      if (!o.contains("components")) continue;
      if (const json* c = ComponentOf(o, "GameController")) next = c->value("nextStage", "Map");
    }
    stages.push_back({name, next == "Map" ? "" : next});
  }
  return stages;
}

// A map button open to the player: pressable, its lock hidden.
bool Open(const json& dump, const std::string& name) {
  for (const json* button : Objects(dump, name)) {
    const json* b = ComponentOf(*button, "Button");
    if (!b || !(*b)["interactable"].get<bool>()) continue;
    bool locked = false;
    for (const json& o : dump["objects"]) {
      locked = locked || (o["parent"] == (*button)["id"] && o["name"] == "lock" &&
                          o["activeInHierarchy"].get<bool>());
    }
    if (!locked) return true;
  }
  return false;
}

TEST(WholeCampaign, PlayedThroughTheMapFromAFreshSaveItOpensEveryStageAndTheEndlessOne) {
  bool listsEndless = false;
  const std::vector<Stage> stages = Campaign(&listsEndless);
  ASSERT_FALSE(stages.empty());
  TempDir dir;
  const std::string cmd =
      Quote(LAWNGUARD_BINARY) + " --headless --scene Map --autoplay --seed 1 --store " +
      Quote((dir / "save.json").string()) + " --dump " + Quote((dir / "dump.json").string()) +
      " >" + Quote((dir / "out.txt").string()) + " 2>" + Quote((dir / "err.txt").string());
  ASSERT_EQ(std::system(cmd.c_str()), 0) << ReadAll(dir / "err.txt");
  const std::string out = ReadAll(dir / "out.txt");
  SCOPED_TRACE(out);

  // Every stage won once, in the campaign's order (a stage lost on the way is played again),
  // each win showing the page of its award.
  std::vector<std::string> won;
  std::map<std::string, std::string> awards;
  std::istringstream lines(out);
  const std::regex wonLine(R"(autoplay: (Stage[0-9]+) won at [0-9.]+ s(?: \(award ([0-9]+)\))?)");
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (!std::regex_match(line, m, wonLine)) continue;
    won.push_back(m[1]);
    awards[m[1]] = m[2];
  }
  std::vector<std::string> names;
  for (const Stage& s : stages) names.push_back(s.name);
  EXPECT_EQ(won, names);
  for (const Stage& s : stages) EXPECT_EQ(awards[s.name], s.award) << s.name;
  EXPECT_NE(out.find("autoplay: campaign won at"), std::string::npos);

  // Back on the map with "Level" past the last stage, stored and shown.
  const int last = std::stoi(stages.back().name.substr(5));
  const json end = ReadJson(dir / "dump.json");
  EXPECT_EQ(end["scene"], "Map");
  EXPECT_EQ(end["store"].value("Level", 0), last + 1);
  EXPECT_EQ(json::parse(ReadAll(dir / "save.json")).value("Level", 0), last + 1);
  for (const Stage& s : stages) EXPECT_TRUE(Open(end, s.name)) << s.name << " is not open";
  // The endless stage is listed before the map has its button; once it has one, it counts.
  if (listsEndless && !Objects(end, "Endless").empty()) {
    EXPECT_TRUE(Open(end, "Endless")) << "the endless stage is not open";
  }
}

// A stage the player cannot hold: after each loss it goes back to the map through the stage's
// menu and plays the stage again, three times, then gives the campaign up with the save as it
// was.
TEST(WholeCampaign, AStageLostThreeTimesEndsTheRunWithNothingReleased) {
  TempDir dir;
  json scene = ReadJson(fs::path(LAWNGUARD_SOURCE_ASSETS) / "scenes/Stage1.scene.json");
  for (json& o : scene["objects"]) {
    if (!o.contains("components")) continue;
    for (json& c : o["components"]) {
      if (c["type"] != "GameController") continue;
      // Past the mowers: the second crowd comes once the first has spent them.
      c["waves"] = json::parse(R"([
        {"isLargeWave": false, "percentage": 0, "zombieData": [{"zombieType": 2, "count": 10}]},
        {"isLargeWave": false, "percentage": 0.8, "zombieData": [{"zombieType": 2, "count": 10}]}])");
    }
  }
  dir.Put("lawn/scenes/Stage1.scene.json", scene.dump());
  const std::string cmd =
      Quote(LAWNGUARD_BINARY) + " --headless --assets " + Quote((dir / "lawn").string()) +
      " --scene Map --autoplay --seed 1 --store " + Quote((dir / "save.json").string()) +
      " --dump " + Quote((dir / "dump.json").string()) + " >" + Quote((dir / "out.txt").string()) +
      " 2>" + Quote((dir / "err.txt").string());
  ASSERT_EQ(std::system(cmd.c_str()), 0) << ReadAll(dir / "err.txt");
  const std::string out = ReadAll(dir / "out.txt");
  SCOPED_TRACE(out);
  std::istringstream lines(out);
  int losses = 0;
  for (std::string line; std::getline(lines, line);) {
    losses += std::regex_match(line, std::regex(R"(autoplay: Stage1 lost at [0-9.]+ s)"));
  }
  EXPECT_EQ(losses, 3);
  EXPECT_NE(out.find("autoplay: campaign lost at"), std::string::npos);
  const json end = ReadJson(dir / "dump.json");
  EXPECT_FALSE(end["store"].contains("Level"));
}

}  // namespace
}  // namespace e2e
