// The stage's course that --trace writes, on a one-row stage of the real templates that starts
// by itself and sends one zombie down row 2: met by its mower the stage is won, without one
// the zombie walks into the house.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e_support.h"

namespace e2e {
namespace {

json Yard(bool withMower) {
  json scene = json::parse(R"({"name": "Yard", "objects": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [1.1, 0, -1],
     "components": [{"type": "Camera", "orthographicSize": 3}]},
    {"prefab": "game_label", "name": "GameLabel", "position": [1.1, 0.2, 0]},
    {"name": "GameController", "components": [
      {"type": "GameController", "loseMusic": "music_lose", "winMusic": "music_win",
       "Zombie1": "zombie_basic", "gameLabel": "GameLabel", "sunPrefab": "sky_sun",
       "sunInterval": 4, "WayFrom": 2, "WayTo": 3, "initSun": 50, "inDay": true,
       "nextStage": "Map", "readyTime": 0.5, "playTime": 5, "releasedLevel": 2,
       "waves": [{"isLargeWave": false, "percentage": 0,
                  "zombieData": [{"zombieType": 0, "count": 1}]}]},
      {"type": "StageAutoStart", "delay": 0.5}]}]})");
  if (withMower) {
    scene["objects"].push_back(json::parse(R"({"prefab": "lawn_mower", "name": "LawnMower2",
      "position": [-2.5, -0.4, 0], "overrides": {"LawnMower": {"row": 2}}})"));
  }
  return scene;
}

// Each line of the trace is a JSON document of its own, so the file is parsed line by line. A
// malformed or blank line makes the parser throw, which fails the calling test.
std::vector<json> Lines(const fs::path& file) {
  std::vector<json> out;
  std::istringstream in(ReadAll(file));
  for (std::string line; std::getline(in, line);) out.push_back(json::parse(line));
  return out;
}

TEST(Trace, SamplesEveryHalfSecondAndEndsWithTheResult) {
  struct Case {
    bool mower;
    const char* result;
    int mowersAtEnd;
  };
  // Both runs end with no mowers, for different reasons: the winning run has spent its single
  // mower, and the losing run never had one.
  for (const Case c : {Case{true, "won", 0}, Case{false, "lost", 0}}) {
    SCOPED_TRACE(c.result);
    TempDir dir;
    dir.Put("Yard.scene.json", Yard(c.mower).dump());
    RunResult r = RunGame({"--scene", (dir / "Yard.scene.json").string(), "--until", "200",
                           "--trace", (dir / "trace.jsonl").string()},
                          dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<json> lines = Lines(dir / "trace.jsonl");
    // At two samples a second, more than 20 lines means the run lasted about ten seconds, so the
    // loop below has real samples to check.
    ASSERT_GT(lines.size(), 20u);
    EXPECT_EQ(lines.front()["mowers"], c.mower ? 1 : 0);
    EXPECT_EQ(lines.front()["sun"], 50);
    bool sawZombie = false;
    // Stops before the last line, which alone carries the result and is checked after the loop.
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
      const json& l = lines[i];
      EXPECT_FALSE(l.contains("result")) << l;
      if (i > 0) {
        EXPECT_NEAR(l["t"].get<double>(), 0.5 * static_cast<double>(i), 0.02) << l;
      }
      // With no zombie on the lawn there is nothing to measure, so both fields must be null rather
      // than 0, which would read as a zombie on the house line.
      if (l["zombies"] == 0) {
        EXPECT_TRUE(l["nearestX"].is_null() && l["distance"].is_null()) << l;
        continue;
      }
      sawZombie = true;
      // The distance is counted from a house line at x = -2.4: a zombie at x = 1.1 is 3.5 away,
      // and one at -2.5 gives -0.1.
      EXPECT_NEAR(l["distance"].get<double>(), l["nearestX"].get<double>() + 2.4, 1e-3) << l;
    }
    // Without this, a trace that never showed a zombie would pass by taking the early continue
    // every time.
    EXPECT_TRUE(sawZombie);
    const json& last = lines.back();
    EXPECT_EQ(last["result"], c.result) << last;
    EXPECT_EQ(last["mowers"], c.mowersAtEnd) << last;
    // Lost the moment a zombie passes the house line; the won stage is clear.
    if (c.mower) {
      EXPECT_EQ(last["zombies"], 0) << last;
    } else {
      EXPECT_LT(last["distance"].get<double>(), 0) << last;
    }
  }
}

TEST(Trace, UnfinishedRunSaysSoAndABadPlaceIsRefused) {
  TempDir dir;
  dir.Put("Yard.scene.json", Yard(true).dump());
  RunResult r = RunGame({"--scene", (dir / "Yard.scene.json").string(), "--until", "3", "--trace",
                         (dir / "trace.jsonl").string()},
                        dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<json> lines = Lines(dir / "trace.jsonl");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back()["result"], "not over");
  EXPECT_NEAR(lines.back()["t"].get<double>(), 3, 0.02);

  // The trace path is now a directory, which cannot be opened as a file. The run must end with
  // status 2 and a single line that names the option.
  r = RunGame({"--scene", (dir / "Yard.scene.json").string(), "--until", "1", "--trace",
               dir.path().string()},
              dir.path());
  EXPECT_EQ(r.status, 2);
  ASSERT_EQ(r.lines().size(), 1u) << r.err;
  EXPECT_NE(r.lines()[0].find("--trace"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace e2e
