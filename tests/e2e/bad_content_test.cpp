// Broken content laid over the game's assets stops the runner at once with one line that
// names the file and what is wrong in it, before the save file is touched.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e_support.h"

namespace e2e {
namespace {

// Reads a shipped asset by its path relative to the source assets folder. Both the stage and the
// template cases start from such a copy and spoil one thing in it, so the reason line can only be
// about that change.
json RealAsset(const std::string& rel) { return ReadJson(fs::path(LAWNGUARD_SOURCE_ASSETS) / rel); }

// The real DayStage with one change to its GameController.
std::string DayStageWith(const std::string& field, const json& value) {
  // `scene` is a fresh copy on each call, so changes never pile up from one case to the next. Only
  // the top-level objects are searched, not their children.
  json scene = RealAsset("scenes/DayStage.scene.json");
  for (auto& o : scene["objects"]) {
    // `value` with a default lets objects that carry no "name" of their own pass by instead of
    // throwing.
    if (o.value("name", "") != "GameController") continue;
    for (auto& c : o["components"]) {
      // `field` is a JSON pointer, so it starts with a slash and counts array entries from 0:
      // "/waves/1/percentage" is the second wave's percentage. Non-const indexing creates a
      // missing key instead of failing, so a misspelt path would add a stray field and leave the
      // real one intact.
      if (c["type"] == "GameController") c[json::json_pointer(field)] = value;
    }
  }
  return scene.dump(1);
}

// One piece of broken content and the words its refusal must contain. `ExpectCleanStop` runs it;
// `what` only labels a failure.
struct BadCase {
  const char* what;
  std::string scene;                                       // run with --scene
  // Pairs of a path relative to the assets folder and the whole text of the file, which need not
  // be valid JSON.
  std::vector<std::pair<std::string, std::string>> files;  // laid over the assets
  // Plain substrings, looked for in the same line in no set order, so the wording around them may
  // change freely. The backquotes and the "got" value pin down the field and what was read.
  std::vector<std::string> named;                          // the reason line names each of these
};

// Builds the table when called, so the shipped scene is read while the test runs and not during
// static initialisation.
std::vector<BadCase> Cases() {
  // Several values sit just past a limit: 1001 waves against 1000, 1025 frames against 1024. For
  // the stage total, two entries of 10000 are each allowed and reach exactly 20000, so the third
  // entry's single zombie goes over and is the one named. 4294967295 is 2^32 - 1, which would turn
  // into -1 in a 32-bit int, and 1e39 lies above the largest float, about 3.4e38. Types count from
  // 0, so emptying Zombie3 is reported at the wave entry that asks for type 2.
  return {
      {"wrong field type deep in the wave table",
       "DayStage",
       {{"scenes/DayStage.scene.json", DayStageWith("/waves/1/percentage", "half")}},
       {"scenes/DayStage.scene.json", "waves[1].percentage", "number"}},
      {"unknown component",
       "Odd",
       {{"scenes/Odd.scene.json",
         R"({"name": "Odd", "objects": [{"name": "Main Camera", "components": [{"type": "Camera"}]},
             {"name": "Thing", "components": [{"type": "ZombieFlyer"}]}]})"}},
       {"scenes/Odd.scene.json", "ZombieFlyer"}},
      {"missing template for a scene object",
       "Odd",
       {{"scenes/Odd.scene.json",
         R"({"name": "Odd", "objects": [{"prefab": "zombie_giant", "name": "Boss"}]})"}},
       {"scenes/Odd.scene.json", "zombie_giant"}},
      {"missing template named by a field",
       "DayStage",
       {{"scenes/DayStage.scene.json", DayStageWith("/Zombie3", "zombie_yeti")}},
       {"scenes/DayStage.scene.json", "Zombie3", "zombie_yeti"}},
      // Values that read but that no stage can run with.
      {"play time of 0",
       "DayStage",
       {{"scenes/DayStage.scene.json", DayStageWith("/playTime", 0)}},
       {"scenes/DayStage.scene.json", "(GameController)", "`playTime`", "got 0"}},
      {"row range past the lawn",
       "DayStage",
       {{"scenes/DayStage.scene.json", DayStageWith("/WayTo", 6)}},
       {"scenes/DayStage.scene.json", "(GameController)", "`WayTo`", "got 6"}},
      {"empty row range",
       "DayStage",
       {{"scenes/DayStage.scene.json", DayStageWith("/WayFrom", 5)}},
       {"scenes/DayStage.scene.json", "(GameController)", "`WayFrom`", "got 5"}},
      {"no sky sun interval on a day stage",
       "DayStage",
       {{"scenes/DayStage.scene.json", DayStageWith("/sunInterval", -1)}},
       {"scenes/DayStage.scene.json", "(GameController)", "`sunInterval`", "got -1"}},
      {"negative zombie count",
       "DayStage",
       {{"scenes/DayStage.scene.json", DayStageWith("/waves/2/zombieData/0/count", -2)}},
       {"scenes/DayStage.scene.json", "(GameController)", "`waves[2].zombieData[0].count`",
        "got -2"}},
      {"percentage past the end of the stage",
       "DayStage",
       {{"scenes/DayStage.scene.json", DayStageWith("/waves/4/percentage", 1.5)}},
       {"scenes/DayStage.scene.json", "(GameController)", "`waves[4].percentage`", "got 1.5"}},
      {"wave naming an empty zombie slot",
       "DayStage",
       {{"scenes/DayStage.scene.json", DayStageWith("/Zombie3", nullptr)}},
       {"scenes/DayStage.scene.json", "(GameController)", "`waves[5].zombieData[2].zombieType`",
        "Zombie3"}},
      {"starting sun that does not fit an int",
       "DayStage",
       {{"scenes/DayStage.scene.json", DayStageWith("/initSun", -1000000000000LL)}},
       {"scenes/DayStage.scene.json", "(GameController)", "`initSun`", "got -1000000000000"}},
      {"play time that overflows a float",
       "DayStage",
       {{"scenes/DayStage.scene.json", DayStageWith("/playTime", 1e39)}},
       {"scenes/DayStage.scene.json", "(GameController)", "`playTime`", "1e+39"}},
      // Stage data past its bounds (README, stage data) is refused where it loads, before a
      // count of 4294967295 zombies is ever spawned.
      {"a wave entry of 2147483647 zombies",
       "DayStage",
       {{"scenes/DayStage.scene.json", DayStageWith("/waves/2/zombieData/0/count", 2147483647)}},
       {"scenes/DayStage.scene.json", "(GameController)", "`waves[2].zombieData[0].count`",
        "at most 10000", "got 2147483647"}},
      {"a wave entry of 4294967295 zombies",
       "DayStage",
       {{"scenes/DayStage.scene.json", DayStageWith("/waves/2/zombieData/0/count", 4294967295u)}},
       {"(GameController)", "`waves[2].zombieData[0].count`", "got 4294967295"}},
      {"a wave entry of 100000 zombies",
       "DayStage",
       {{"scenes/DayStage.scene.json", DayStageWith("/waves/0/zombieData/0/count", 100000)}},
       {"(GameController)", "`waves[0].zombieData[0].count`", "got 100000"}},
      {"more zombies in the stage than it may hold",
       "DayStage",
       {{"scenes/DayStage.scene.json",
         DayStageWith("/waves/0/zombieData", json::array({{{"zombieType", 0}, {"count", 10000}},
                                                          {{"zombieType", 0}, {"count", 10000}},
                                                          {{"zombieType", 0}, {"count", 1}}}))}},
       {"(GameController)", "`waves[0].zombieData[2].count`",
        "brings the stage's zombies past 20000"}},
      {"more waves than a stage may hold",
       "DayStage",
       {{"scenes/DayStage.scene.json",
         DayStageWith("/waves", json(std::vector<json>(
                                    1001, {{"percentage", 1}, {"zombieData", json::array()}})))}},
       {"(GameController)", "`waves`", "at most 1000 waves", "got 1001"}},
      {"a zombie type past the five template slots",
       "DayStage",
       {{"scenes/DayStage.scene.json", DayStageWith("/waves/1/zombieData/0/zombieType", 7)}},
       {"(GameController)", "`waves[1].zombieData[0].zombieType`", "from 0 to 4", "got 7"}},
      {"a clip of more frames than a clip may hold",
       "Odd",
       {{"scenes/Odd.scene.json",
         R"({"name": "Odd", "objects": [{"name": "Main Camera", "components": [{"type": "Camera"}]},
             {"name": "Flag", "components": [{"type": "SpriteRenderer"},
                                             {"type": "Animator", "controller": "flag"}]}]})"},
        {"anim/flag.anim.json",
         json({{"entry", "wave"},
               {"states",
                {{{"name", "wave"},
                  {"length", 1},
                  {"frames", {{{"sprites", std::vector<std::string>(1025, "shadow")}}}}}}}})
             .dump()}},
       {"anim/flag.anim.json", "states[0]", "frames[0].sprites`", "at most 1024 frames, got 1025"}},
      {"a scene file larger than a scene may be",
       "Odd",
       {{"scenes/Odd.scene.json",
         R"({"name": "Odd", "objects": [)" + std::string(5 << 20, ' ') + "]}"}},
       {"scenes/Odd.scene.json", "is 5.0 MB, over the 4 MB limit for a JSON asset"}},
      {"scene file cut short",
       "DayStage",
       {{"scenes/DayStage.scene.json", DayStageWith("/initSun", 50).substr(0, 400)}},
       {"scenes/DayStage.scene.json"}},
  };
}

// Runs the case twice, once with an existing save and once with none. A failed ASSERT returns from
// this function only, so the caller's loop still goes on to the next case.
void ExpectCleanStop(const BadCase& c) {
  SCOPED_TRACE(c.what);
  TempDir dir;
  for (const auto& [rel, text] : c.files) dir.Put("assets/" + rel, text);
  const std::string saved = R"({"Level": 3})";
  dir.Put("kept.json", saved);
  // The first store already holds a save, which must survive; the second does not exist, and a
  // refused run must not create it.
  for (const fs::path& store : {dir / "kept.json", dir / "fresh.json"}) {
    // `--until` bounds the run in case the content is accepted after all; the dump it would then
    // write is checked for below.
    RunResult r = RunGame({"--assets", (dir / "assets").string(), "--scene", c.scene, "--until",
                           "2", "--store", store.string(), "--dump", (dir / "dump.json").string()},
                          dir.path());
    EXPECT_NE(r.status, 0);
    auto lines = r.lines();
    // Must stay an ASSERT: with no line at all, `lines[0]` below would read past the end.
    ASSERT_EQ(lines.size(), 1u) << r.err;
    for (const std::string& part : c.named) {
      EXPECT_NE(lines[0].find(part), std::string::npos) << lines[0] << "\nlacks: " << part;
    }
    EXPECT_FALSE(fs::exists(dir / "dump.json"));
  }
  // Compared as raw text, so even rewriting the same level in another layout would count as
  // touching the save.
  EXPECT_EQ(ReadAll(dir / "kept.json"), saved);
  EXPECT_FALSE(fs::exists(dir / "fresh.json"));
}

TEST(BadContent, RunnerStopsWithOneLineNamingTheFileAndLeavesTheSaveAlone) {
  for (const BadCase& c : Cases()) ExpectCleanStop(c);
}

// A bad value in a template the stage names must stop the load, not end the waves at the first
// zombie of a stage that could then never be won.
TEST(BadContent, WrongFieldTypeInATemplateTheStageUsesStopsTheRun) {
  // Here the stage stays as shipped and only a template is laid over it, so the line must name the
  // template's file, not the scene's.
  json zombie = RealAsset("prefabs/zombie_basic.prefab.json");
  for (auto& c : zombie["components"]) {
    if (c["type"] == "ZombieAttack") c["cd"] = "slow";
  }
  ExpectCleanStop({"wrong field type in a template the stage uses",
                   "DayStage",
                   {{"prefabs/zombie_basic.prefab.json", zombie.dump(1)}},
                   {"prefabs/zombie_basic.prefab.json", "cd"}});
}

}  // namespace
}  // namespace e2e
