/*
 * Renders sound recipes and either reports their levels or writes a WAV file. Both modes go
 * through loadRecipe and render, so --info measures the same audio that a normal run encodes.
 * Exceptions from these steps end in runCli as one line on err and status 1, while a malformed
 * command line prints the usage and returns 2.
 */
#include "cli.h"

#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>

#include "recipe.h"
#include "synth.h"
#include "wav.h"

namespace lg::sfx {
namespace {

constexpr const char* kUsage =
    "usage: lg_sfx RECIPE.sfx OUT.wav   synthesise a recipe into a WAV file\n"
    "       lg_sfx --info RECIPE.sfx... print length, peak, rms, loudness and dc, write nothing\n";

std::string decibels(float peak) {
  // The logarithm of zero is minus infinity, so silence gets a word.
  if (peak <= 0) return "silent";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%+.1f dB", 20.0 * std::log10(peak));
  return buf;
}

}  // namespace

int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  try {
    if (!args.empty() && args[0] == "--info" && args.size() >= 2) {
      for (std::size_t i = 1; i < args.size(); ++i) {
        Recipe recipe = loadRecipe(args[i]);
        Audio audio = render(recipe);
        char line[256];
        std::snprintf(
            line, sizeof line, "%s: %.3f s, %d Hz, %s, peak %s, rms %s, loudness %s, dc %+.4f\n",
            args[i].c_str(), recipe.length, recipe.rate, recipe.loop ? "loop" : "one-shot",
            decibels(peakLevel(audio)).c_str(), decibels(rmsLevel(audio)).c_str(),
            decibels(loudnessLevel(audio)).c_str(), static_cast<double>(dcOffset(audio)));
        out << line;
      }
      return 0;
    }
    if (args.size() != 2 || args[0].starts_with("-")) {
      err << kUsage;
      return 2;
    }
    Recipe recipe = loadRecipe(args[0]);
    Audio audio = render(recipe);
    float peak = peakLevel(audio);
    // Full scale is 1.0. A peak of 1.25 is reported as +1.9 dB, but the file is still written and
    // the status stays 0.
    if (peak > 1.0f) {
      err << args[0] << ": warning: peak " << decibels(peak) << " clips; lower the gain\n";
    }
    writeFileAtomic(args[1], encodeWav(audio));
    return 0;
  } catch (const std::exception& e) {
    err << e.what() << "\n";
    return 1;
  }
}

}  // namespace lg::sfx
