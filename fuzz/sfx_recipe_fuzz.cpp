// Feeds a sound recipe to lg_sfx's reader. A bad recipe must end in RecipeError (one line
// naming the file and the line); anything else is a finding. A short recipe that reads is
// rendered too, and every sample it gives must be a number.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "recipe.h"
#include "synth.h"
#include "wav.h"

namespace {
// Rendering costs time by the sample and the note; longer ones are read but not rendered.
constexpr double kRenderSeconds = 1.0;
constexpr size_t kRenderNotes = 64;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lg::sfx::Recipe recipe;
  try {
    recipe = lg::sfx::parseRecipe(std::string_view(reinterpret_cast<const char*>(data), size),
                                  "fuzz.sfx");
  } catch (const lg::sfx::RecipeError&) {
    return 0;
  }
  if (!(recipe.length <= kRenderSeconds) || recipe.notes.size() > kRenderNotes) return 0;
  const lg::sfx::Audio audio = lg::sfx::render(recipe);
  for (float s : audio.samples) {
    if (!std::isfinite(s)) {
      std::fprintf(stderr, "sfx_recipe_fuzz: a sample is %f\n", static_cast<double>(s));
      std::abort();
    }
  }
  lg::sfx::encodeWav(audio);
  return 0;
}
