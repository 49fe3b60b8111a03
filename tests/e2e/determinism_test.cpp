// The same seed and input give the same game: DayStage for 60 s of game time, hashed over every
// object's place and the stage model, in two runner processes and in two engines of one process.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

#include "core/game_controller.h"
#include "core/game_model.h"
#include "e2e_support.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/drawing/camera.h"
#include "platform/drawing/screen.h"
#include "platform/loading/asset_database.h"
#include "platform/loading/scene_loader.h"
#include "platform/storage/store.h"
#include "platform/ui/input.h"
#include "platform/ui/ui.h"

namespace e2e {
namespace {

// A card and the start button, then presses on the lawn (on sky suns or not, the same either way).
constexpr const char* kScript =
    "0.9 press -0.1 1.07\n1 press-ui Canvas/CardDialog/btn_start\n"
    "12 press 1.0 0.5\n"
    "20 press 2.5 -1.0\n"
    "33 key M\n"
    "41 press 0.2 1.2\n";
constexpr double kSeconds = 60;

// Hash of a dump-shaped state: every object's name, parent, activity, world position, rotation
// and scale, and the model. With `ordinal`, an id counts by its object's place in creation order,
// so that states from engines whose serials differ compare.
uint64_t StateHash(const json& snap, bool ordinal) {
  std::map<uint64_t, size_t> order;
  for (const auto& o : snap["objects"]) order.emplace(o["id"].get<uint64_t>(), order.size());
  auto id = [&](const json& v) -> std::string {
    if (v.is_null()) return "-";
    uint64_t raw = v.get<uint64_t>();
    if (!ordinal) return std::to_string(raw);
    auto it = order.find(raw);
    return it == order.end() ? "gone" : std::to_string(it->second);
  };
  Hash h;
  for (const auto& o : snap["objects"]) {
    h.Add(id(o["id"]));
    h.Add(o["name"].get<std::string>());
    h.Add(id(o["parent"]));
    h.Add(o["active"].dump());
    h.Add(o["position"].dump());
    h.Add(o["rotation"].dump());
    h.Add(o["scale"].dump());
  }
  const json& m = snap["model"];
  h.Add(m["sun"].dump());
  h.Add(m["inDay"].dump());
  for (const char* grid : {"map", "zombieList", "bulletList"}) {
    for (const auto& row : m[grid]) {
      h.Add("row");
      for (const auto& cell : row) h.Add(id(cell));
    }
  }
  return h.value();
}

struct GameRun {
  json dump;
  uint64_t hash = 0;
};

GameRun RunDayStage(const std::string& seed) {
  TempDir dir;
  dir.Put("in.txt", kScript);
  RunResult r = RunGame({"--scene", "DayStage", "--seed", seed, "--until", "60", "--input",
                         (dir / "in.txt").string(), "--dump", (dir / "dump.json").string()},
                        dir.path());
  EXPECT_EQ(r.status, 0) << r.err;
  GameRun run;
  if (r.status == 0) {
    run.dump = ReadJson(dir / "dump.json");
    run.hash = StateHash(run.dump, false);
  }
  return run;
}

TEST(Determinism, TwoRunnerProcessesWithOneSeedAgreeAndAnotherSeedDiffers) {
  GameRun a = RunDayStage("7");
  GameRun b = RunDayStage("7");
  GameRun c = RunDayStage("8");
  ASSERT_FALSE(a.dump.is_null());
  ASSERT_FALSE(b.dump.is_null());
  ASSERT_FALSE(c.dump.is_null());
  EXPECT_NEAR(a.dump["time"].get<double>(), kSeconds, 1e-3);
  // Each process numbers its objects from the same start, so even the ids agree.
  EXPECT_EQ(a.hash, b.hash);
  EXPECT_EQ(a.dump["objects"], b.dump["objects"]);
  EXPECT_EQ(a.dump["audio"], b.dump["audio"]);
  EXPECT_NE(StateHash(a.dump, true), StateHash(c.dump, true));
  // The game went somewhere in those 60 s: zombies are out and the M key paid 50.
  int zombies = 0;
  for (const auto& row : a.dump["model"]["zombieList"]) zombies += static_cast<int>(row.size());
  EXPECT_GT(zombies, 0);
  EXPECT_GE(a.dump["model"]["sun"].get<int>(), 200);
}

// DayStage played in this process: the first card picked and the start button clicked at 1 s,
// nothing else. Returns a
// dump-shaped state of the end.
json PlayInProcess(uint64_t seed) {
  using namespace lg;
  lg::KeyValueStore store;
  PlayerPrefs::SetCurrent(&store);
  game::GameController::releasedLevelStatic = 1;
  json state;
  {
    Engine engine(EngineConfig{1.0 / 60.0, seed});
    SceneLoader loader;
    engine.SetSceneSource(&loader);
    engine.LoadSceneNow("DayStage");
    engine.RunUntil(0.9);
    // The first card on offer is picked, as the script does.
    const Vec3 card = Camera::main()->WorldToScreenPoint({-0.55f, 0.69f, 0});
    engine.GetModule<Input>()->Inject(
        {InputEvent::Type::PointerDown, card.x, card.y, 0, KeyCode::None});
    engine.GetModule<Input>()->Inject(
        {InputEvent::Type::PointerUp, card.x, card.y, 0, KeyCode::None});
    engine.RunUntil(1.0);
    GameObject* start = FindByScenePath(engine, "Canvas/CardDialog/btn_start");
    EXPECT_NE(start, nullptr);
    if (start) start->GetComponent<Button>()->Click();
    engine.RunUntil(kSeconds);

    auto vec = [](Vec3 v) {
      char buf[96];
      std::snprintf(buf, sizeof buf, "[%.7g,%.7g,%.7g]", static_cast<double>(v.x),
                    static_cast<double>(v.y), static_cast<double>(v.z));
      return json::parse(buf);
    };
    auto idOf = [](const GameObject* go) { return go ? json(go->id()) : json(nullptr); };
    json objects = json::array();
    for (const GameObject* go : engine.objects()) {
      if (go->IsDestroying()) continue;
      const Transform& t = go->transform();
      objects.push_back({{"id", go->id()},
                         {"name", go->name},
                         {"parent", idOf(t.parent())},
                         {"active", go->activeSelf()},
                         {"position", vec(t.position())},
                         {"rotation", vec(t.eulerAngles())},
                         {"scale", vec(t.localScale)}});
    }
    const auto& m = game::GameModel::GetInstance();
    json map = json::array(), zombies = json::array(), bullets = json::array();
    for (size_t r = 0; r < game::GameModel::ROWS; ++r) {
      json row = json::array(), zs = json::array(), bs = json::array();
      for (const auto& cell : m.map[r]) row.push_back(idOf(cell.get()));
      for (const auto& z : m.zombieList[r]) zs.push_back(idOf(z.get()));
      for (const auto& b : m.bulletList[r]) bs.push_back(idOf(b.get()));
      map.push_back(row);
      zombies.push_back(zs);
      bullets.push_back(bs);
    }
    state = {{"objects", objects},
             {"model",
              {{"sun", m.sun},
               {"inDay", m.inDay},
               {"map", map},
               {"zombieList", zombies},
               {"bulletList", bullets}}}};
  }
  PlayerPrefs::SetCurrent(nullptr);
  return state;
}

TEST(Determinism, TwoEnginesInOneProcessPlayTheSameGame) {
  lg::Log::SetEcho(false);
  lg::Screen::SetSize(1280, 720);
  lg::AssetDatabase::Instance().SetFolders({LAWNGUARD_SOURCE_ASSETS, LAWNGUARD_GENERATED_ASSETS});
  json first = PlayInProcess(7);
  json second = PlayInProcess(7);
  json other = PlayInProcess(8);
  lg::AssetDatabase::Instance().SetFolders({});
  // Serials run on through the process, so the second game's ids are all new.
  EXPECT_NE(first["objects"][0]["id"], second["objects"][0]["id"]);
  EXPECT_EQ(first["objects"].size(), second["objects"].size());
  EXPECT_EQ(StateHash(first, true), StateHash(second, true));
  EXPECT_NE(StateHash(first, true), StateHash(other, true));
}

// A crowded lawn on the game's real templates: Stage1 with shooters and walls planted from the
// start in every row and 120 zombies in one wave, played by a script, dumped four times in
// 40 s. The dumps are hashed and compared with the stored hash of the same game, so a change
// meant to leave the game as it was (a faster search, clip or bullet step) shows when it does
// not: peas fly, hit and slow, zombies walk, eat and lose their armour, walls fall.
constexpr uint64_t kCrowdedLawnHash = 0xdc963f388132aab8ull;

std::string CrowdedStage1() {
  json scene = ReadJson(fs::path(LAWNGUARD_SOURCE_ASSETS) / "scenes" / "Stage1.scene.json");
  json garden = {{"name", "Garden"}, {"components", json::array()}};
  const char* plants[] = {"repeater", "peashooter", "snowpea", "peashooter", "nutwall"};
  const int cols[] = {0, 1, 2, 3, 6};
  for (int row = 0; row < 5; ++row) {
    for (int k = 0; k < 5; ++k) {
      garden["components"].push_back(
          {{"type", "PrePlanted"}, {"plant", plants[k]}, {"row", row}, {"col", cols[k]}});
    }
  }
  for (auto& o : scene["objects"]) {
    if (o.value("name", "") != "GameController") continue;
    for (auto& c : o["components"]) {
      if (c["type"] != "GameController") continue;
      c["WayFrom"] = 0;
      c["WayTo"] = 5;
      c["waves"] = json::parse(R"([
        {"isLargeWave": false, "percentage": 0.0, "zombieData": [
          {"zombieType": 0, "count": 60}, {"zombieType": 1, "count": 40},
          {"zombieType": 2, "count": 20}]}])");
    }
  }
  scene["objects"].push_back(garden);
  return scene.dump(1);
}

TEST(Determinism, ACrowdedLawnPlaysAsStored) {
  TempDir dir;
  dir.Put("lawn/scenes/Stage1.scene.json", CrowdedStage1());
  // The start button waits for a picked card: the dialog's first.
  dir.Put("in.txt", "0.5 press -0.1 1.07\n1 press-ui Canvas/CardDialog/btn_start\n");
  RunResult r =
      RunGame({"--assets", (dir / "lawn").string(), "--scene", "Stage1", "--seed", "5", "--input",
               (dir / "in.txt").string(), "--dump-at", "15", "--dump-at", "25", "--dump-at", "35",
               "--dump-at", "40", "--dump", (dir / "dump.json").string()},
              dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string text = ReadAll(dir / "dump.json");
  const json dumps = json::parse(text)["dumps"];
  ASSERT_EQ(dumps.size(), 4u);
  // The crowd came and the lawn fought it: zombies died, peas were in flight, walls fell.
  auto count = [](const json& snap, const char* list) {
    size_t n = 0;
    for (const auto& row : snap["model"][list]) n += row.size();
    return n;
  };
  EXPECT_LT(count(dumps[3], "zombieList"), 120u);
  EXPECT_GT(count(dumps[1], "bulletList"), 0u);
  EXPECT_FALSE(Objects(dumps[0], "nutwall").empty());
  EXPECT_TRUE(Objects(dumps[3], "nutwall").empty());
  Hash h;
  h.Add(text);
  char hex[32];
  std::snprintf(hex, sizeof hex, "0x%016llx", static_cast<unsigned long long>(h.value()));
  EXPECT_EQ(h.value(), kCrowdedLawnHash)
      << "the crowded lawn played differently from the stored game; if the game is meant to "
         "play differently now, store "
      << hex << " as kCrowdedLawnHash";
}

}  // namespace
}  // namespace e2e
