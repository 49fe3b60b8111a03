// The command line of the game binary:
//   lawnguard [--headless] [--assets DIR]… [--scene NAME|FILE] [--seed N] [--dt SECONDS]
//             [--frames N | --until SECONDS] [--input FILE] [--store FILE] [--host-sim]
//             [--dump FILE] [--dump-at SECONDS]… [--screenshot FILE.png --screenshot-at SECONDS]
//             [--size WxH] [--trace FILE]
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace app {

// No run goes past a simulated day, and no screen is larger than this on a side: a time or a
// size beyond them is a typo, not a run (a day of steps at 1/60 s takes minutes headless).
inline constexpr double kMaxRunSeconds = 24 * 60 * 60;
inline constexpr int kMaxScreenSide = 8192;

struct Options {
  bool headless = false;
  bool help = false;
  std::vector<std::string> assets;  // laid over the game's folders, later ones win
  std::string scene;                // a scene name, or a path to a .scene.json file
  std::optional<uint64_t> seed;
  double dt = 1.0 / 60.0;  // seconds per fixed step
  std::optional<int64_t> frames;
  std::optional<double> until;  // seconds of unscaled time
  std::string input;            // input script
  std::string store;            // key-value store file
  bool hostSim = false;
  bool autoplay = false;  // the scripted player plays the stage
  std::string trace;      // headless: the stage's course, a JSON line every 0.5 s
  std::string dump;
  std::vector<double> dumpAt;  // ascending
  std::string screenshot;
  std::optional<double> screenshotAt;
  int width = 0, height = 0;  // 0: the backend's default
  std::string programFolder;  // where the program is (not an option: main() fills it)
};

class OptionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws OptionError with a one-line message.
Options ParseOptions(const std::vector<std::string>& args);
const char* Usage();

}  // namespace app
