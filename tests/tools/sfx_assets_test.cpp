/*
 * Checks the sound recipes in the source assets and the music files built from them. The folder
 * listing feeds three tests: one looks for a recipe behind each name the game uses, one renders
 * each recipe in memory and measures length, level and clicks, and one reads the built WAV of each
 * music clip. Music goes through musicFaults, which returns its findings as text instead of
 * failing by itself. That lets the last test feed it small recipes with a known fault and check
 * that the fault is named.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "../../tools/sfx/recipe.h"
#include "../../tools/sfx/synth.h"
#include "sfx_test_util.h"
#include "support/read_all.h"

namespace lg::sfx {
namespace {

namespace fs = std::filesystem;

fs::path audioDir() { return fs::path(LAWNGUARD_SOURCE_ASSETS) / "audio"; }

// Looks at the folder itself, not at subfolders. A missing folder throws from the iterator, so the
// calling test fails instead of seeing an empty list.
std::vector<fs::path> shippedRecipes() {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(audioDir())) {
    if (e.path().extension() == ".sfx") out.push_back(e.path());
  }
  // Directory order is unspecified; sorting makes the failures come out in the same order on each
  // machine.
  std::sort(out.begin(), out.end());
  return out;
}

// Every sound the game asks for by name.
const char* const kGameSounds[] = {
    "bgm_day",       "bgm_night",   "bgm_menu",   "music_win",   "music_lose", "ready",
    "zombie_coming", "huge_wave",   "final_wave", "sun_collect", "plant",      "shovel",
    "seed_pick",     "button",      "pause",      "mower",       "explosion",  "freeze",
    "groan1",        "groan2",      "groan3",     "chomp_loop",  "chomp",      "splat",
    "armor_hit",     "zombie_fall", "burn",       "bgm_reward",  "bgm_day2",   "bgm_night2",
    "bgm_endless",
};

// Goes one way only: a name without a recipe fails, while a recipe that is not in the list passes
// here and is still rendered by the next test.
TEST(ShippedSounds, EveryGameSoundHasARecipe) {
  std::set<std::string> have;
  for (const fs::path& p : shippedRecipes()) have.insert(p.stem().string());
  for (const char* name : kGameSounds) EXPECT_TRUE(have.count(name)) << name << ".sfx is missing";
}

// Both bounds are inclusive, and `loop` must equal the recipe's own setting.
struct Timing {
  bool loop;
  double minSeconds, maxSeconds;
};

// Loops must be long enough not to nag and short enough for a phone; cues must fit the moment
// they are played for.
Timing timingFor(const std::string& name) {
  static const std::map<std::string, Timing> kTimings = {
      {"bgm_day", {true, 16, 40}},      {"bgm_night", {true, 16, 40}},
      {"bgm_menu", {true, 16, 40}},     {"chomp_loop", {true, 1.0, 1.4}},
      {"bgm_reward", {true, 16, 40}},   {"music_win", {false, 2.5, 3.5}},
      {"bgm_day2", {true, 16, 40}},     {"bgm_night2", {true, 16, 40}},
      {"bgm_endless", {true, 16, 40}},  {"music_lose", {false, 2.5, 3.5}},
      {"ready", {false, 2.2, 2.6}},     {"zombie_coming", {false, 1.7, 2.4}},
      {"huge_wave", {false, 2.2, 2.8}}, {"final_wave", {false, 1.7, 2.4}},
      {"mower", {false, 1.7, 2.4}},
  };
  auto it = kTimings.find(name);
  // A name outside the table counts as a one-shot of 0.02 to 2 seconds, as "splat" does. A new
  // loop therefore needs an entry above, or its loop flag and probably its length will fail.
  return it != kTimings.end() ? it->second : Timing{false, 0.02, 2.0};
}

TEST(ShippedSounds, EveryRecipeRendersCleanly) {
  std::vector<fs::path> recipes = shippedRecipes();
  // Without this an empty folder would pass, since the loop would have nothing to check.
  ASSERT_FALSE(recipes.empty());
  for (const fs::path& path : recipes) {
    std::string name = path.stem().string();
    SCOPED_TRACE(name);
    Recipe recipe;
    try {
      recipe = loadRecipe(path);
    } catch (const RecipeError& e) {
      // Records the failure and goes on, so one broken recipe does not hide the state of those
      // after it.
      ADD_FAILURE() << e.what();
      continue;
    }
    Timing timing = timingFor(name);
    EXPECT_EQ(recipe.loop, timing.loop);
    EXPECT_GE(recipe.length, timing.minSeconds);
    EXPECT_LE(recipe.length, timing.maxSeconds);

    Audio audio = render(recipe);
    const std::vector<float>& s = audio.samples;
    // Stops the whole test, because front() and back() below are undefined on an empty vector.
    ASSERT_FALSE(s.empty());
    float peak = peakLevel(audio);
    // -1 dBFS is 10^(-1/20), about 0.891 of full scale; the lower limit of 0.25 is about -12 dBFS.
    EXPECT_LT(peak, 0.891f) << "peaks above -1 dBFS";
    EXPECT_GT(peak, 0.25f) << "too quiet next to the other sounds";
    EXPECT_LT(std::abs(dcOffset(audio)), 0.001f) << "has a DC offset";

    if (recipe.loop) {
      // The step from the last sample back to the first must look like any other step.
      std::vector<float> steps;
      for (std::size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
      std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
      // The 99th percentile, so the few sharpest attacks do not set the measure: of 1000 steps
      // this is index 990. The 0.002 floor below keeps a very smooth loop, whose usual step is
      // near zero, from failing on a tiny difference.
      float usual = steps[steps.size() * 99 / 100];
      EXPECT_LE(std::abs(s.front() - s.back()), std::max(usual, 0.002f)) << "clicks at the seam";
    } else {
      // A one-shot has no neighbour to join, so both its ends must lie close to zero.
      EXPECT_LT(std::abs(s.front()), 0.01f) << "starts with a click";
      EXPECT_LT(std::abs(s.back()), 0.01f) << "ends with a click";
    }
  }
}

// Music: the loops and the win and lose pieces.
bool isMusic(const std::string& name) {
  return name.starts_with("bgm_") || name.starts_with("music_");
}

constexpr double kMusicLoudnessDb = -20.0;  // every music clip; the game's mix leaves room for it

// The floor turns silence into -180 dB instead of minus infinity, which keeps later differences
// finite. A level of 0.1 gives -20 dB.
double decibels(double level) { return 20.0 * std::log10(std::max(level, 1e-9)); }

// The caller keeps from + count within the vector; a count of 0 gives 0 instead of dividing by
// zero.
double rmsOf(const std::vector<float>& s, std::size_t from, std::size_t count) {
  double sum = 0.0;
  for (std::size_t i = from; i < from + count; ++i) sum += static_cast<double>(s[i]) * s[i];
  return std::sqrt(sum / static_cast<double>(std::max<std::size_t>(count, 1)));
}

// Takes a copy because nth_element reorders it. The vector must not be empty; musicFaults makes
// sure of that by returning early below four samples.
float percentile999(std::vector<float> v) {
  auto at = v.begin() + static_cast<std::ptrdiff_t>(v.size() * 999 / 1000);
  std::nth_element(v.begin(), at, v.end());
  return *at;
}

// What a listener would hear wrong in a music clip, mostly where a loop goes round from its
// end to its start; empty when nothing is. `audio` is the clip as the game plays it.
std::vector<std::string> musicFaults(const Recipe& recipe, const Audio& audio) {
  std::vector<std::string> faults;
  char line[200];
  double loudness = decibels(loudnessLevel(audio));
  if (std::abs(loudness - kMusicLoudnessDb) > 0.5) {
    std::snprintf(line, sizeof line, "plays at %.1f dB, not %.0f dB like the other music", loudness,
                  kMusicLoudnessDb);
    faults.push_back(line);
  }
  // Win and lose pieces are held to the loudness alone; the rest is about the wrap.
  if (!recipe.loop) return faults;

  // At tempo 120 and meter 4 a bar lasts 2 s, so a 5 s loop is 2.5 bars and is reported. The small
  // tolerance only absorbs rounding in the division.
  double barSeconds = recipe.meter * 60.0 / recipe.tempo;
  double bars = recipe.length / barSeconds;
  if (std::abs(bars - std::round(bars)) > 1e-6) {
    std::snprintf(line, sizeof line, "is %.2f bars long: the beat stumbles at the wrap", bars);
    faults.push_back(line);
  }

  const std::vector<float>& s = audio.samples;
  const std::size_t n = s.size();
  // The bends at the wrap read two samples on either side, and the percentiles need at least one
  // step and one bend.
  if (n < 4) return faults;
  // A click is a step, or a sudden bend, no other sample pair in the loop takes.
  std::vector<float> steps, bends;
  for (std::size_t i = 1; i < n; ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
  for (std::size_t i = 1; i + 1 < n; ++i) bends.push_back(std::abs(s[i + 1] - 2 * s[i] + s[i - 1]));
  float step = std::abs(s[0] - s[n - 1]);
  // One bend is centred on the last sample, one on the first. They catch a kink that the step
  // misses: ending 0.1, 0.2 and starting 0.2, 0.1 has a step of 0 but a bend of 0.1.
  float bend =
      std::max(std::abs(s[0] - 2 * s[n - 1] + s[n - 2]), std::abs(s[1] - 2 * s[0] + s[n - 1]));
  float usualStep = std::max(percentile999(steps), 0.002f);
  float usualBend = std::max(percentile999(bends), 0.002f);
  if (step > usualStep || bend > usualBend) {
    std::snprintf(line, sizeof line, "clicks at the wrap: a step of %.4f, a bend of %.4f",
                  static_cast<double>(step), static_cast<double>(bend));
    faults.push_back(line);
  }
  // The beat before the wrap and the beat after it play on at the loop's level.
  auto beat = std::min(n / 2, static_cast<std::size_t>(audio.rate * 60.0 / recipe.tempo));
  double whole = decibels(rmsOf(s, 0, n));
  // `beat` is at most half the loop, so the two windows never overlap.
  double before = decibels(rmsOf(s, n - beat, beat)), after = decibels(rmsOf(s, 0, beat));
  // With the whole at -20 dB, a beat at -31 dB is quiet. Beats at -12 and -21 dB are both loud
  // enough but 9 dB apart, so they count as a jump. At most one of the two is reported.
  if (std::min(before, after) < whole - 10.0) {
    std::snprintf(line, sizeof line, "goes quiet at the wrap: %.1f dB, then %.1f dB", before,
                  after);
    faults.push_back(line);
  } else if (std::abs(before - after) > 8.0) {
    std::snprintf(line, sizeof line, "jumps from %.1f dB to %.1f dB at the wrap", before, after);
    faults.push_back(line);
  }
  return faults;
}

// The game plays the built file, so that is what is checked: 16-bit mono PCM as lg_sfx writes.
Audio readBuiltWav(const std::string& name, const Recipe& recipe) {
  const fs::path path = fs::path(LAWNGUARD_GENERATED_ASSETS) / "audio" / (name + ".wav");
  std::string text = lg::testing::ReadAll(path);
  std::vector<std::uint8_t> b(text.begin(), text.end());
  Audio audio;
  audio.loop = recipe.loop;
  // The size is tested first: ReadAll gives an empty string for a missing file, and compare would
  // throw on a text shorter than 36 bytes.
  if (b.size() < 44 || text.compare(36, 4, "data") != 0) {
    ADD_FAILURE() << path << " is missing or not the WAV lg_sfx writes";
    return audio;
  }
  audio.rate = static_cast<int>(test::le(b, 24, 4));
  // Trusts the header's byte count only as far as the file reaches: 10 bytes after the header with
  // 100 claimed give 5 samples.
  std::size_t count = std::min<std::size_t>(test::le(b, 40, 4), b.size() - 44) / 2;
  for (std::size_t i = 0; i < count; ++i) {
    // The cast restores the sign: 65535 becomes -1.
    auto v = static_cast<std::int16_t>(test::le(b, 44 + 2 * i, 2));
    audio.samples.push_back(static_cast<float>(v) / 32767.0f);
  }
  return audio;
}

TEST(ShippedSounds, MusicLoopsWithoutASeamAtOneLoudness) {
  int clips = 0;
  for (const fs::path& path : shippedRecipes()) {
    std::string name = path.stem().string();
    if (!isMusic(name)) continue;
    SCOPED_TRACE(name);
    ++clips;
    Recipe recipe = loadRecipe(path);
    Audio built = readBuiltWav(name, recipe);
    EXPECT_EQ(built.rate, recipe.rate);
    // A file left from a recipe of another length shows up here.
    EXPECT_EQ(built.samples.size(), recipe.frames()) << "the built file is not this recipe's";
    for (const std::string& fault : musicFaults(recipe, built)) ADD_FAILURE() << fault;
  }
  // Nine is the number of music names in kGameSounds; fewer would mean clips were skipped.
  EXPECT_GE(clips, 9);
}

// The checks above catch what goes wrong in a recipe or its file.
TEST(ShippedSounds, MusicChecksCatchSeamsAndLevels) {
  // Two bars of a held chord under a plucked figure: a loop with nothing wrong.
  const std::string voices =
      "[voice pad]\nwave = saw\nenv = 0.2 0.2 0.8 0.6\nlowpass = 1500\n"
      "[voice pluck]\nwave = triangle\nenv = 2ms 0.2 0 0.1\n"
      "[track pad]\n[c4 e g]:1 | [a3 c4 e]:1 |\n";
  const std::string pluck = "[track pluck]\n(c5:8 e g e)*2 | (a4 c5 e c)*2 |\n";
  // Left open on purpose: each case appends its length and loudness here, before `voices` starts a
  // new section.
  const std::string song = "[song]\ntempo = 120\nloop = yes\n";
  struct Case {
    std::string text;
    double cutShort;  // share of the file lost off its end
    const char* fault;
  };
  const Case cases[] = {
      {song + "length = 2 bars\nloudness = -20dB\n" + voices + pluck, 0, nullptr},
      {song + "length = 2 bars\nloudness = -14dB\n" + voices + pluck, 0, "plays at -14.0 dB"},
      {song + "length = 2 bars\n" + voices + pluck, 0, "not -20 dB"},
      {song + "length = 2 bars\nloudness = -20dB\n" + voices + pluck, 0.1, "clicks at the wrap"},
      {song + "length = 2.5 bars\nloudness = -20dB\n" + voices + pluck, 0, "2.50 bars long"},
      {song + "length = 3 bars\nloudness = -20dB\n" + voices + pluck, 0, "goes quiet at the wrap"},
      {song + "length = 2 bars\nloudness = -20dB\n" + voices + pluck +
           "[voice roll]\nwave = noise\nenv = 1ms 0 1 5ms\nvolume = 4\n[track roll]\nr:1 | r:2. "
           "x:4 |\n",
       0, "jumps from"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault ? c.fault : "a good loop");
    Recipe recipe = parseRecipe(c.text, "t.sfx");
    Audio audio = render(recipe);
    // Shortens the samples but not recipe.length, so the bar check still passes and the cut shows
    // as a click.
    audio.samples.resize(audio.samples.size() -
                         static_cast<std::size_t>(c.cutShort * audio.samples.size()));
    std::vector<std::string> faults = musicFaults(recipe, audio);
    std::string all;
    for (const std::string& f : faults) all += f + "; ";
    if (!c.fault) {
      EXPECT_TRUE(faults.empty()) << all;
    } else {
      // Looks for the expected fault among all those found, since one defect may set off several
      // checks.
      EXPECT_NE(all.find(c.fault), std::string::npos) << all;
    }
  }
}

}  // namespace
}  // namespace lg::sfx
