// What each frame a player sees costs to draw: the loading screen, the menu, the map, the
// almanac's board and a plant's page, a card dialog and every stage's last wave (the stages
// scenes/build.json lists and the night lawn, the scripted player's game, 2.5 s after the
// final wave's call), each drawn by the game binary headless as a 1280×720 screenshot and read
// back from its dump: counters `draw_calls`, `quads`, `textures`. The figures are the window's
// too (the software target counts a GPU's batches).
//
// LAWNGUARD_BENCH_BINARY=PATH measures another build of the game (an older one draws the same
// frames, its dump may lack the figures); LAWNGUARD_BENCH_PNG=DIR keeps the screenshots, and
// LAWNGUARD_BENCH_SIZE=WxH draws at another size.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string Env(const char* name, const char* fallback) {
  const char* v = std::getenv(name);
  return v && *v ? v : fallback;
}

const fs::path& WorkDir() {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("lg_frames_" + std::to_string(getpid()));
    fs::create_directories(d);
    return d;
  }();
  return dir;
}

// Runs the game headless with `args`; false when it does not exit with status 0.
bool RunGame(std::vector<std::string> args) {
  args.insert(args.begin(), {Env("LAWNGUARD_BENCH_BINARY", LAWNGUARD_BINARY), "--headless",
                             "--size", Env("LAWNGUARD_BENCH_SIZE", "1280x720")});
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t io;
  posix_spawn_file_actions_init(&io);
  posix_spawn_file_actions_addopen(&io, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&io, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int err = posix_spawn(&pid, argv[0], &io, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&io);
  int status = 0;
  return err == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

json ReadJson(const fs::path& file) {
  std::ifstream in(file);
  return json::parse(in, nullptr, false);
}

// Draws one frame and reports its figures.
void Shoot(benchmark::State& state, const std::string& name, std::vector<std::string> args,
           double at) {
  const fs::path shot = WorkDir() / (name + ".png"), dump = WorkDir() / (name + ".json");
  args.insert(args.end(), {"--until", std::to_string(at), "--screenshot-at", std::to_string(at),
                           "--screenshot", shot.string(), "--dump", dump.string()});
  bool ok = true;
  for (auto _ : state) ok = RunGame(args);
  if (!ok) return state.SkipWithError("the game did not run (see its log)");
  const json d = ReadJson(dump);
  if (d.contains("render")) {
    for (const char* k : {"drawCalls", "quads", "textures"}) {
      state.counters[k == std::string("drawCalls") ? "draw_calls" : k] = d["render"][k].get<int>();
    }
  }
  if (const char* keep = std::getenv("LAWNGUARD_BENCH_PNG")) {
    fs::copy_file(shot, fs::path(keep) / (name + ".png"), fs::copy_options::overwrite_existing);
  }
}

// The menus, reached as a player taps through them (times in seconds).
struct Menu {
  const char* name;
  const char* script;
  double at;
};
constexpr const char* kToMap =
    "7 press-ui LoadingLayer/Canvas/btn_start\n"
    "7.5 press-ui Canvas/Notice/panel/btn_ok\n"
    "8 press-ui Canvas/btn_adventure\n";
const std::vector<Menu> kMenus = {
    {"loading", "", 5},
    {"menu", "7 press-ui LoadingLayer/Canvas/btn_start\n7.5 press-ui Canvas/Notice/panel/btn_ok\n",
     7.8},
    {"map", kToMap, 9},
    {"almanac", "9 press-ui Canvas/btn_almanac\n", 10},
    {"almanac_page", "9 press-ui Canvas/btn_almanac\n10 press-ui Canvas/Almanac/almanac_2\n", 11},
};

void MenuFrame(benchmark::State& state, const Menu& m) {
  const fs::path script = WorkDir() / (std::string(m.name) + ".txt");
  std::ofstream(script) << (std::string(m.name).starts_with("almanac") ? kToMap : "") << m.script;
  Shoot(state, m.name, {"--input", script.string(), "--seed", "1"}, m.at);
}

void CardDialog(benchmark::State& state) { Shoot(state, "card_dialog", {"--scene", "Stage8"}, 3); }

// The scripted player's game to its end, to find when the final wave is called, then again to
// 2.5 s after that call. The endless stage has no final wave: its last large wave before the
// lawn is lost stands in.
void LastWave(benchmark::State& state, const std::string& stage) {
  const fs::path whole = WorkDir() / (stage + "_whole.json");
  const std::vector<std::string> play = {"--scene", stage, "--autoplay", "--seed", "1"};
  std::vector<std::string> args = play;
  args.insert(args.end(), {"--dump", whole.string()});
  if (!RunGame(args)) return state.SkipWithError("the stage did not run");
  double finalWave = -1;
  double lastLargeWave = -1;
  const json game = ReadJson(whole);
  for (const json& e : game["audio"]) {
    if (e["action"] != "play") continue;
    if (e["clip"] == "final_wave" && finalWave < 0) finalWave = e["time"].get<double>();
    if (e["clip"] == "huge_wave") lastLargeWave = e["time"].get<double>();
  }
  if (finalWave < 0) finalWave = lastLargeWave;
  if (finalWave < 0) return state.SkipWithError("the scripted player never reached the final wave");
  Shoot(state, stage + "_last_wave", play, finalWave + 2.5);
}

// The figures do not vary from run to run: one run each, timed as a whole.
void Once(benchmark::internal::Benchmark* b) {
  b->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
}

const int kRegistered = [] {
  for (const Menu& m : kMenus) {
    Once(benchmark::RegisterBenchmark(("Frame/" + std::string(m.name)).c_str(), MenuFrame, m));
  }
  Once(benchmark::RegisterBenchmark("Frame/card_dialog", CardDialog));
  // Every stage the build lists, as it grows, and the night lawn.
  std::vector<std::string> stages;
  const json built = ReadJson(fs::path(LAWNGUARD_SOURCE_ASSETS) / "scenes/build.json");
  for (const json& scene : built.is_array() ? built : json::array()) {
    const std::string name = scene.is_string() ? scene.get<std::string>() : "";
    if ((name.starts_with("Stage") && name.size() > 5) || name == "NightStage" ||
        name == "Endless") {
      stages.push_back(name);
    }
  }
  for (const std::string& stage : stages) {
    Once(benchmark::RegisterBenchmark(("Frame/last_wave_" + stage).c_str(), LastWave, stage));
  }
  return 0;
}();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  fs::remove_all(WorkDir(), ec);
}
