// The scripted player with a twin sunflower in its hand: while no row's zombies come close it
// grows the twin onto a sunflower at the back, and wins.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "e2e_support.h"

namespace e2e {
namespace {

TEST(TwinAutoplay, GrowsTheTwinOntoASunflowerAtTheBackWhileTheZombiesAreFar) {
  json scene = ReadJson(fs::path(LAWNGUARD_SOURCE_ASSETS) / "scenes/Stage12.scene.json");
  const json cards = {"card_sunflower", "card_twinsunflower", "card_peashooter"};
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
        c["playTime"] = 150;
        c["waves"] = json::parse(R"([
          {"isLargeWave": false, "percentage": 0.2, "zombieData": [{"zombieType": 0, "count": 2}]},
          {"isLargeWave": false, "percentage": 0.6, "zombieData": [{"zombieType": 1, "count": 3}]},
          {"isLargeWave": true, "percentage": 0.9, "zombieData": [{"zombieType": 0, "count": 5}]}])");
      }
    }
    if (o.contains("children"))
      for (json& child : o["children"]) walk(child);
  };
  for (json& o : scene["objects"]) walk(o);
  TempDir dir;
  dir.Put("lawn/scenes/Stage12.scene.json", scene.dump());
  RunResult r = RunGame({"--assets", (dir / "lawn").string(), "--scene", "Stage12", "--autoplay",
                         "--seed", "1", "--dump", (dir / "dump.json").string()},
                        dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  const json end = ReadJson(dir / "dump.json");
  EXPECT_EQ(Played(end, "music_win"), 1);
  const auto twins = Objects(end, "twinsunflower");
  ASSERT_FALSE(twins.empty());
  for (const json* t : twins) EXPECT_LT(X(*t), -0.7) << "not in the back two columns";
}

}  // namespace
}  // namespace e2e
