// Renders a parsed recipe to mono samples in [-1, 1] (louder if the recipe is too hot).
#pragma once

#include <vector>

#include "recipe.h"

namespace lg::sfx {

struct Audio {
  int rate = 22050;
  bool loop = false;
  std::vector<float> samples;
};

// Same recipe, same samples: noise comes from the recipe's seed and the note's index.
Audio render(const Recipe& recipe);

float peakLevel(const Audio& audio);
float dcOffset(const Audio& audio);  // the mean sample
float rmsLevel(const Audio& audio);  // root mean square over the whole sound
// The level a listener hears: weighted like the ear (treble counts more than deep bass) and
// taken over the stretches that really play; `loudness` in a recipe levels by this.
float loudnessLevel(const Audio& audio);

}  // namespace lg::sfx
