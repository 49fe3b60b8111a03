// Start-up and memory of the game binary as a player meets them, medians of repeated runs:
//  - Window/first_present: process start to the loading screen's first present in a window,
//    broken down (startup_trace.cpp is preloaded to stamp the clock): process and libraries
//    (to main), set-up before the window, the window, the renderer (GL context), and the rest
//    to the present (scene, assets, first draw), of which pictures (SDL_image), fonts,
//    textures (made and filled) and the sound device.
//  - Window/peak_memory/FRAME/SIZE: the window's peak resident memory up to each frame a
//    player sees (see kPeakFrames), at each screen size.
//  - Headless/start: a headless run of one step, without and with a screenshot.
// Needs a display for the window (xvfb-run counts). LAWNGUARD_BENCH_BINARY=PATH measures
// another build; LAWNGUARD_BENCH_RUNS=N repeats each run N times (default 9).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string Env(const char* name, const char* fallback) {
  const char* v = std::getenv(name);
  return v && *v ? v : fallback;
}
int Runs() { return std::max(1, std::atoi(Env("LAWNGUARD_BENCH_RUNS", "9").c_str())); }

double Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

const fs::path& WorkDir() {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("lg_startup_" + std::to_string(getpid()));
    fs::create_directories(d);
    return d;
  }();
  return dir;
}

struct Result {
  bool ok = false;
  double start = 0, seconds = 0;  // spawn time (monotonic clock) and wall time to exit
  double peakMb = 0;
};

// The game with `args`, its own store, `env` added; output to /dev/null.
Result Run(std::vector<std::string> args, const std::vector<std::string>& env = {}) {
  const fs::path store = WorkDir() / "store.json";
  fs::remove(store);
  args.insert(args.begin(), Env("LAWNGUARD_BENCH_BINARY", LAWNGUARD_BINARY));
  args.insert(args.end(), {"--store", store.string()});
  std::vector<char*> argv, envp;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> envs(env);
  for (char** e = environ; *e; ++e) envs.emplace_back(*e);
  for (auto& e : envs) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t io;
  posix_spawn_file_actions_init(&io);
  posix_spawn_file_actions_addopen(&io, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&io, 2, "/dev/null", O_WRONLY, 0);
  Result r;
  r.start = Now();
  pid_t pid = 0;
  const int err = posix_spawn(&pid, argv[0], &io, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&io);
  if (err != 0) return r;
  int status = 0;
  rusage use{};
  if (wait4(pid, &status, 0, &use) != pid) return r;
  r.seconds = Now() - r.start;
  r.peakMb = static_cast<double>(use.ru_maxrss) / 1024.0;
  r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return r;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty()      ? 0
         : v.size() % 2 ? v[v.size() / 2]
                        : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

std::map<std::string, double> ReadTrace(const fs::path& file) {
  std::map<std::string, double> out;
  std::ifstream in(file);
  std::string name;
  double v = 0;
  while (in >> name >> v) out[name] = v;
  return out;
}

bool HaveDisplay(benchmark::State& state) {
  if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) return true;
  state.SkipWithError("no display: run under xvfb-run");
  return false;
}

void WindowFirstPresent(benchmark::State& state) {
  if (!HaveDisplay(state)) return;
  const fs::path trace = WorkDir() / "trace.txt";
  std::map<std::string, std::vector<double>> ms;
  for (auto _ : state) {
    for (int i = 0; i < Runs(); ++i) {
      fs::remove(trace);
      const Result r = Run({"--frames", "1"}, {"LD_PRELOAD=" + std::string(LAWNGUARD_TRACE_LIB),
                                               "LG_STARTUP_TRACE=" + trace.string()});
      auto t = ReadTrace(trace);
      if (!r.ok || !t.count("present")) return state.SkipWithError("the window did not present");
      auto at = [&](const char* k) { return (t[k] - r.start) * 1000; };
      ms["first_present_ms"].push_back(at("present"));
      ms["process_ms"].push_back(at("main"));
      ms["setup_ms"].push_back(at("window_start") - at("main"));
      ms["window_ms"].push_back(at("window_end") - at("window_start"));
      ms["renderer_ms"].push_back(at("renderer_end") - at("renderer_start"));
      ms["scene_and_draw_ms"].push_back(at("present") - at("renderer_end"));
      ms["pictures_ms"].push_back(t["pictures"] * 1000);
      ms["fonts_ms"].push_back(t["fonts"] * 1000);
      ms["audio_ms"].push_back(t["audio"] * 1000);
      ms["textures_ms"].push_back(t["textures"] * 1000);
      ms["peak_mb"].push_back(r.peakMb);
    }
  }
  for (auto& [k, v] : ms) state.counters[k] = Median(v);
}

// The window's peak resident memory up to a frame a player sees: the loading screen, the
// menu, the map and the almanac board (reached by taps, as a player would), a stage's card
// dialog, and the last wave of the heaviest stages (a block finale by day, the long night and
// the final stage), played to their end by the scripted player (which fast-forwards a window:
// four steps a drawn frame), the win and its award included. Each at the screen sizes
// LAWNGUARD_BENCH_SIZES lists (default 1280x720,1920x1080: full HD takes the pictures made for
// 1080 pixels high); LAWNGUARD_BENCH_PEAK_RUNS=N runs each N times (default 3).
struct PeakFrame {
  const char* name;
  const char* script;  // taps, or null
  std::vector<std::string> args;
};
constexpr const char* kToMenu =
    "7 press-ui LoadingLayer/Canvas/btn_start\n7.5 press-ui Canvas/Notice/panel/btn_ok\n";
const std::vector<PeakFrame> kPeakFrames = {
    {"loading", nullptr, {"--until", "5"}},
    {"menu", kToMenu, {"--until", "7.8"}},
    {"map", "8 press-ui Canvas/btn_adventure\n", {"--until", "9"}},
    {"almanac",
     "8 press-ui Canvas/btn_adventure\n9 press-ui Canvas/btn_almanac\n",
     {"--until", "10"}},
    {"card_dialog", nullptr, {"--scene", "Stage12", "--until", "8"}},
    {"last_wave_Stage12", nullptr, {"--scene", "Stage12", "--autoplay", "--seed", "1"}},
    {"last_wave_Stage18", nullptr, {"--scene", "Stage18", "--autoplay", "--seed", "1"}},
    {"last_wave_Stage24", nullptr, {"--scene", "Stage24", "--autoplay", "--seed", "1"}},
};

std::vector<std::string> PeakSizes() {
  std::vector<std::string> out;
  const std::string list = Env("LAWNGUARD_BENCH_SIZES", "1280x720,1920x1080");
  for (size_t at = 0; at < list.size();) {
    const size_t comma = std::min(list.find(',', at), list.size());
    if (comma > at) out.push_back(list.substr(at, comma - at));
    at = comma + 1;
  }
  return out;
}

void WindowPeakMemory(benchmark::State& state, const PeakFrame& f, const std::string& size) {
  if (!HaveDisplay(state)) return;
  std::vector<std::string> args = f.args;
  if (f.script) {
    const fs::path script = WorkDir() / (std::string(f.name) + ".txt");
    // The map and the almanac are reached through the menu.
    std::ofstream(script) << (std::string(f.name) == "menu" ? "" : kToMenu) << f.script;
    args.insert(args.end(), {"--input", script.string()});
  }
  args.insert(args.end(), {"--size", size});
  const int runs = std::max(1, std::atoi(Env("LAWNGUARD_BENCH_PEAK_RUNS", "3").c_str()));
  std::vector<double> mb;
  for (auto _ : state) {
    for (int i = 0; i < runs; ++i) {
      const Result r = Run(args);
      if (!r.ok) return state.SkipWithError("the window did not run");
      mb.push_back(r.peakMb);
    }
  }
  state.counters["peak_mb"] = Median(mb);
}

// Arg 0: one step; 1: one step and a screenshot.
void HeadlessStart(benchmark::State& state) {
  const fs::path shot = WorkDir() / "shot.png";
  std::vector<std::string> args = {"--headless", "--frames", "1"};
  if (state.range(0) == 1) args.insert(args.end(), {"--screenshot", shot.string()});
  std::vector<double> ms, mb;
  for (auto _ : state) {
    for (int i = 0; i < Runs(); ++i) {
      const Result r = Run(args);
      if (!r.ok) return state.SkipWithError("the headless run failed");
      ms.push_back(r.seconds * 1000);
      mb.push_back(r.peakMb);
    }
  }
  state.SetLabel(state.range(0) == 0 ? "one step" : "one step and a screenshot");
  state.counters["run_ms"] = Median(ms);
  state.counters["peak_mb"] = Median(mb);
}

BENCHMARK(WindowFirstPresent)
    ->Name("Window/first_present")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
const int kPeakRegistered = [] {
  for (const std::string& size : PeakSizes()) {
    for (const PeakFrame& f : kPeakFrames) {
      benchmark::RegisterBenchmark(
          ("Window/peak_memory/" + std::string(f.name) + "/" + size).c_str(), WindowPeakMemory, f,
          size)
          ->Iterations(1)
          ->Unit(benchmark::kMillisecond);
    }
  }
  return 0;
}();
BENCHMARK(HeadlessStart)
    ->Name("Headless/start")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  fs::remove_all(WorkDir(), ec);
}
