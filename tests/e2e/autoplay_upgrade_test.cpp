// The scripted player with a gatling pea in its hand: once its sun producers stand it saves up
// and grows the gatling onto the repeater of the busy row instead of planting more shooters
// beside it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "e2e_support.h"

namespace e2e {
namespace {

// Stage19's lawn with cones in the middle three rows, and only the cards given.
json Lawn(const json& cards) {
  json scene = ReadJson(fs::path(LAWNGUARD_SOURCE_ASSETS) / "scenes/Stage19.scene.json");
  const json waves = json::parse(R"([
    {"isLargeWave": false, "percentage": 0, "zombieData": [{"zombieType": 0, "count": 1}]},
    {"isLargeWave": false, "percentage": 0.5, "zombieData": [{"zombieType": 1, "count": 3}]},
    {"isLargeWave": true, "percentage": 0.9, "zombieData": [{"zombieType": 1, "count": 5}]}])");
  std::function<void(json&)> walk = [&](json& o) {
    if (o.contains("overrides") && o["overrides"].contains("CardSelect")) {
      o["overrides"]["CardSelect"]["cards"] = cards;
      o["overrides"]["CardSelect"]["maxCardNumber"] = cards.size();
    }
    if (o.contains("components")) {
      for (json& c : o["components"]) {
        if (c["type"] != "GameController") continue;
        c["WayFrom"] = 1;
        c["WayTo"] = 4;
        c["playTime"] = 120;
        c["waves"] = waves;
        c["nextStage"] = "21";  // the win's page stays on the lawn, so the dump shows it
      }
    }
    if (o.contains("children"))
      for (json& child : o["children"]) walk(child);
  };
  for (json& o : scene["objects"]) walk(o);
  return scene;
}

TEST(UpgradeAutoplay, GrowsTheGatlingOntoTheRepeaterOfTheBusyRow) {
  TempDir dir;
  dir.Put("lawn/scenes/Stage19.scene.json",
          Lawn({"card_sunflower", "card_peashooter", "card_repeater", "card_gatlingpea"}).dump());
  RunResult r = RunGame({"--assets", (dir / "lawn").string(), "--scene", "Stage19", "--autoplay",
                         "--seed", "1", "--dump", (dir / "dump.json").string()},
                        dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  const json end = ReadJson(dir / "dump.json");
  EXPECT_EQ(Played(end, "music_win"), 1);
  // Where a repeater stood, in a row the cones walk: sun that more peashooters would have
  // taken was saved up for it.
  const auto gatlings = Objects(end, "gatlingpea");
  ASSERT_FALSE(gatlings.empty());
  for (const json* g : gatlings) {
    EXPECT_GE(Y(*g), -1.45);
    EXPECT_LE(Y(*g), 0.65);
  }
}

}  // namespace
}  // namespace e2e
