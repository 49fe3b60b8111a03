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

namespace lg::sfx {
namespace {

namespace fs = std::filesystem;

fs::path audioDir() { return fs::path(LAWNGUARD_SOURCE_ASSETS) / "audio"; }

std::vector<fs::path> shippedRecipes() {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(audioDir())) {
    if (e.path().extension() == ".sfx") out.push_back(e.path());
  }
  std::sort(out.begin(), out.end());
  return out;
}

// Every sound the game asks for by name.
const char* const kGameSounds[] = {
    "bgm_day",       "bgm_night",   "bgm_menu",   "music_win",   "music_lose", "ready",
    "zombie_coming", "huge_wave",   "final_wave", "sun_collect", "plant",      "shovel",
    "seed_pick",     "button",      "pause",      "mower",       "explosion",  "freeze",
    "groan1",        "groan2",      "groan3",     "chomp_loop",  "chomp",      "splat",
    "armor_hit",     "zombie_fall", "burn",       "bgm_reward",
};

TEST(ShippedSounds, EveryGameSoundHasARecipe) {
  std::set<std::string> have;
  for (const fs::path& p : shippedRecipes()) have.insert(p.stem().string());
  for (const char* name : kGameSounds) EXPECT_TRUE(have.count(name)) << name << ".sfx is missing";
}

struct Timing {
  bool loop;
  double minSeconds, maxSeconds;
};

// Loops must be long enough not to nag and short enough for a phone; cues must fit the moment
// they are played for.
Timing timingFor(const std::string& name) {
  static const std::map<std::string, Timing> kTimings = {
      {"bgm_day", {true, 16, 40}},          {"bgm_night", {true, 16, 40}},
      {"bgm_menu", {true, 16, 40}},         {"chomp_loop", {true, 1.0, 1.4}},
      {"bgm_reward", {true, 16, 40}},       {"music_win", {false, 2.5, 3.5}},
      {"music_lose", {false, 2.5, 3.5}},    {"ready", {false, 2.2, 2.6}},
      {"zombie_coming", {false, 1.7, 2.4}}, {"huge_wave", {false, 2.2, 2.8}},
      {"final_wave", {false, 1.7, 2.4}},    {"mower", {false, 1.7, 2.4}},
  };
  auto it = kTimings.find(name);
  return it != kTimings.end() ? it->second : Timing{false, 0.02, 2.0};
}

TEST(ShippedSounds, EveryRecipeRendersCleanly) {
  std::vector<fs::path> recipes = shippedRecipes();
  ASSERT_FALSE(recipes.empty());
  for (const fs::path& path : recipes) {
    std::string name = path.stem().string();
    SCOPED_TRACE(name);
    Recipe recipe;
    try {
      recipe = loadRecipe(path);
    } catch (const RecipeError& e) {
      ADD_FAILURE() << e.what();
      continue;
    }
    Timing timing = timingFor(name);
    EXPECT_EQ(recipe.loop, timing.loop);
    EXPECT_GE(recipe.length, timing.minSeconds);
    EXPECT_LE(recipe.length, timing.maxSeconds);

    Audio audio = render(recipe);
    const std::vector<float>& s = audio.samples;
    ASSERT_FALSE(s.empty());
    float peak = peakLevel(audio);
    EXPECT_LT(peak, 0.891f) << "peaks above -1 dBFS";
    EXPECT_GT(peak, 0.25f) << "too quiet next to the other sounds";
    EXPECT_LT(std::abs(dcOffset(audio)), 0.001f) << "has a DC offset";

    if (recipe.loop) {
      // The step from the last sample back to the first must look like any other step.
      std::vector<float> steps;
      for (std::size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
      std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
      float usual = steps[steps.size() * 99 / 100];
      EXPECT_LE(std::abs(s.front() - s.back()), std::max(usual, 0.002f)) << "clicks at the seam";
    } else {
      EXPECT_LT(std::abs(s.front()), 0.01f) << "starts with a click";
      EXPECT_LT(std::abs(s.back()), 0.01f) << "ends with a click";
    }
  }
}

TEST(ShippedSounds, MusicPlaysAtOneLoudness) {
  std::vector<float> levels;
  for (const char* name :
       {"bgm_day", "bgm_night", "bgm_menu", "bgm_reward", "music_win", "music_lose"}) {
    Audio audio = render(loadRecipe(audioDir() / (std::string(name) + ".sfx")));
    levels.push_back(20.0f * std::log10(rmsLevel(audio)));
    SCOPED_TRACE(name);
    EXPECT_NEAR(levels.back(), levels.front(), 0.5f);
  }
}

}  // namespace
}  // namespace lg::sfx
