// DayStage as it ships, played through the headless runner: the start button, the sky suns
// and the counter, the waves coming in, zombies eating the pre-planted garden and the mowers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "e2e_support.h"

namespace e2e {
namespace {

constexpr const char* kStart = "0.9 press -0.1 1.07\n1 press-ui Canvas/CardDialog/btn_start\n";
constexpr double kEnd = 82;  // this seed's first mower has run by then
constexpr const char* kSeed = "3";
constexpr double kWalk = 0.18;  // zombie_basic's speed, units per second

std::string Num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6f", v);
  return buf;
}

double RowY(int row) { return 1.6 - row; }

// One run of DayStage through the binary, in a folder of its own.
struct DayRun {
  // Runs DayStage with the script, dumping at each of `times`; returns the dumps.
  json Play(const std::string& script, const std::vector<double>& times, double until) {
    dir.Put("in.txt", script);
    std::vector<std::string> args = {"--scene", "DayStage",
                                     "--seed",  kSeed,
                                     "--until", Num(until),
                                     "--input", (dir / "in.txt").string(),
                                     "--dump",  (dir / "dump.json").string()};
    for (double t : times) {
      args.push_back("--dump-at");
      args.push_back(Num(t));
    }
    RunResult r = RunGame(args, dir.path());
    EXPECT_EQ(r.status, 0) << r.err;
    if (r.status != 0) return json::array();
    return ReadJson(dir / "dump.json")["dumps"];
  }
  TempDir dir;
};

// The game with only the start button pressed: dumps just after each of the first three waves
// (released at 4, 16 and 29 s), mid-game and at the end. Made once and shared by the tests; the
// runner rewrites its whole dump file at every --dump-at, so they are kept few.
constexpr double kWaveDumps[] = {4.5, 16.5, 29.5};
const json& PlainGame() {
  static const json dumps = [] {
    std::vector<double> times(std::begin(kWaveDumps), std::end(kWaveDumps));
    times.push_back(60);
    times.push_back(kEnd);
    return DayRun().Play(kStart, times, kEnd);
  }();
  return dumps;
}

// The row whose zombie list holds `id`, or -1.
int RowOf(const json& snap, uint64_t id) {
  const json& rows = snap["model"]["zombieList"];
  for (size_t r = 0; r < rows.size(); ++r) {
    for (const auto& z : rows[r]) {
      if (z == id) return static_cast<int>(r);
    }
  }
  return -1;
}

TEST(DayStage, WavesBringZombiesIntoTheirRowsRightOfTheLawn) {
  const json& dumps = PlainGame();
  ASSERT_EQ(dumps.size(), 5u);
  // Wave 0 comes when the ready time is over (start at 1 s + 3 s), waves 1 and 2 at 12 % and
  // 25 % of the 100 s play time, with 1, 1 and 2 zombies; each is seen 0.5 s after its wave.
  const size_t expected[] = {1, 2, 4};
  std::map<uint64_t, int> seen;
  for (size_t w = 0; w < 3; ++w) {
    const json& snap = dumps[w];
    SCOPED_TRACE("after wave " + std::to_string(w));
    const json& rows = snap["model"]["zombieList"];
    ASSERT_EQ(rows.size(), 5u);
    for (size_t r = 0; r < rows.size(); ++r) {
      for (const auto& id : rows[r]) {
        if (seen.count(id)) continue;
        seen[id] = static_cast<int>(r);
        const json* z = ObjectById(snap, id);
        ASSERT_NE(z, nullptr) << "zombie " << id << " listed but not alive";
        EXPECT_EQ((*z)["name"], "zombie_basic");
        EXPECT_EQ((*ComponentOf(*z, "ZombieMove"))["row"], r);
        EXPECT_GE(X(*z), 6.2 - 0.5 * kWalk - 1e-4);
        EXPECT_LE(X(*z), 7.2);
        EXPECT_NEAR(Y(*z), RowY(static_cast<int>(r)), 1e-4);
      }
    }
    EXPECT_EQ(seen.size(), expected[w]);
  }
  EXPECT_EQ(Played(dumps.back(), "zombie_coming"), 1);
}

TEST(DayStage, ZombiesEatTheGardenAndMowersFireWhenOneReachesThem) {
  const json& dumps = PlainGame();
  ASSERT_EQ(dumps.size(), 5u);
  const json& end = dumps.back();

  // A nutwall that has lost hit points has a zombie of its row standing in front of it (the
  // garden's peashooters may keep them all whole); the zombies eat some plant.
  for (const json* nut : Objects(end, "nutwall")) {
    int hp = (*ComponentOf(*nut, "CrackPlantHealthy"))["hp"];
    if (hp >= 4000) continue;
    auto row = static_cast<size_t>(std::lround(1.6 - Y(*nut)));
    bool eater = false;
    for (const auto& z : end["model"]["zombieList"][row]) {
      const json* zo = ObjectById(end, z);
      double dx = zo ? X(*zo) - X(*nut) : -1;
      eater = eater || (dx > 0 && dx <= 0.8 + 1e-4);
    }
    EXPECT_TRUE(eater) << "nutwall in row " << row << " bitten with no zombie in front";
  }
  EXPECT_GT(Played(end, "chomp_loop"), 0);
  EXPECT_EQ(Played(end, "music_lose"), 0);

  // Mowers that started are the ones missing at the end, one start sound each.
  std::vector<double> starts;
  for (const auto& e : end["audio"]) {
    if (e["action"] == "play" && e["clip"] == "mower") starts.push_back(e["time"]);
  }
  int missing = 0;
  for (int m = 0; m < 5; ++m) missing += Objects(end, "LawnMower" + std::to_string(m)).empty();
  ASSERT_GE(starts.size(), 1u) << "no mower fired in " << kEnd << " s";
  EXPECT_EQ(missing, static_cast<int>(starts.size()));

  // Replay the first start: in its frame the mower still stands at -2.5 with a zombie of its
  // row within 0.2 ahead; half a second on it has driven off and killed it; 3 s on it is gone.
  double t = starts.front();
  json replay = DayRun().Play(kStart, {t, t + 0.5, t + 3}, t + 3);
  ASSERT_EQ(replay.size(), 3u);
  std::string name;
  int row = -1;
  for (int m = 0; m < 5 && name.empty(); ++m) {
    std::string n = "LawnMower" + std::to_string(m);
    auto later = Objects(replay[1], n);
    if (!later.empty() && X(*later[0]) > -2.5 + 1e-4) {
      name = n;
      row = m;
    }
  }
  ASSERT_FALSE(name.empty()) << "no mower drove after the sound at " << t << " s";
  SCOPED_TRACE(name);
  const json* mower = Objects(replay[0], name).at(0);
  EXPECT_NEAR(X(*mower), -2.5, 1e-5);
  EXPECT_EQ((*ComponentOf(*mower, "LawnMower"))["row"], row);
  uint64_t victim = 0;
  for (const auto& z : replay[0]["model"]["zombieList"][static_cast<size_t>(row)]) {
    const json* zo = ObjectById(replay[0], z);
    double dx = zo ? X(*zo) + 2.5 : -1;
    if (dx >= 0 && dx <= 0.2 + 1e-4) victim = z;
  }
  ASSERT_NE(victim, 0u) << "the mower started with no zombie within its reach";
  double speed = (*ComponentOf(*mower, "LawnMower"))["speed"];
  EXPECT_NEAR(X(*Objects(replay[1], name).at(0)), -2.5 + speed * 0.5, 0.01);
  const json* body = ObjectById(replay[1], victim);
  ASSERT_NE(body, nullptr) << "the body lies 2 s before it goes";
  EXPECT_LE((*ComponentOf(*body, "ZombieHealthy"))["hp"].get<int>(), 0);
  EXPECT_EQ(RowOf(replay[1], victim), -1) << "the killed zombie is still listed in its row";
  EXPECT_TRUE(Objects(replay[2], name).empty()) << "the mower stayed on the lawn";
}

// Finds sky suns in the plain game, then plays it again pressing them where they are.
TEST(DayStage, PressingSkySunsRaisesTheCounterBy25Each) {
  // A sun falls every 8 s from the start: look 1.5 s after each of the first two.
  json plain = DayRun().Play(kStart, {10.5, 18.5}, 18.5);
  ASSERT_EQ(plain.size(), 2u);
  struct Catch {
    double time, x, y;
  };
  std::vector<Catch> catches;
  std::vector<uint64_t> known;
  for (const json& snap : plain) {
    EXPECT_EQ(snap["model"]["sun"], 150) << snap["time"];
    for (const json* sun : Objects(snap, "Sun")) {
      uint64_t id = (*sun)["id"];
      if (std::find(known.begin(), known.end(), id) != known.end()) continue;
      known.push_back(id);
      catches.push_back({snap["time"], X(*sun), Y(*sun)});
    }
  }
  ASSERT_EQ(catches.size(), 2u) << "expected one new sky sun in each look";

  std::string script = kStart;
  std::vector<double> at;
  for (const Catch& c : catches) {
    script += Num(c.time) + " press " + Num(c.x) + " " + Num(c.y) + "\n";
    at.push_back(c.time - 0.5);
    at.push_back(c.time + 0.1);
  }
  json dumps = DayRun().Play(script, at, catches.back().time + 1);
  ASSERT_EQ(dumps.size(), 4u);
  for (size_t k = 0; k < catches.size(); ++k) {
    SCOPED_TRACE("sun " + std::to_string(k));
    const json& before = dumps[2 * k];
    const json& after = dumps[2 * k + 1];
    int expectBefore = 150 + 25 * static_cast<int>(k);
    EXPECT_EQ(before["model"]["sun"], expectBefore);
    EXPECT_EQ(after["model"]["sun"], expectBefore + 25);
    // The counter shows the model's number.
    for (const json* snap : {&before, &after}) {
      const json* label = Objects(*snap, "SunLabel").at(0);
      std::string shown;
      for (const json* text : Objects(*snap, "Text")) {
        if ((*text)["parent"] == (*label)["id"]) {
          shown = (*ComponentOf(*text, "TextRenderer"))["text"];
        }
      }
      EXPECT_EQ(shown, std::to_string((*snap)["model"]["sun"].get<int>()));
    }
    // The pressed drop flies off towards the counter (ids shift between the runs: every
    // collected sun adds a sound source, so find it by where it was).
    const json* sun = nullptr;
    for (const json* s : Objects(after, "Sun")) {
      if ((*ComponentOf(*s, "Sun"))["enabled"].get<bool>()) sun = s;
    }
    ASSERT_NE(sun, nullptr) << "no sun on its way to the counter";
    EXPECT_LT(X(*sun), catches[k].x);
    EXPECT_GT(Y(*sun), catches[k].y);
    EXPECT_EQ(Played(after, "sun_collect"), static_cast<int>(k) + 1);
  }
}

}  // namespace
}  // namespace e2e
