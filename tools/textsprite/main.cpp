// lg_textsprite LABELS.json FONT OUT_DIR
// Renders every label of LABELS.json as an outlined text PNG plus its sprite sidecar.

#include <iostream>

#include <SDL.h>
#include <SDL_ttf.h>

#include "label_recipe.h"
#include "render.h"

int main(int argc, char** argv) {
  using namespace lg::textsprite;
  if (argc != 4) {
    std::cerr << "usage: lg_textsprite LABELS.json FONT OUT_DIR\n";
    return 2;
  }
  if (TTF_Init() != 0) {
    std::cerr << "lg_textsprite: cannot start SDL_ttf: " << TTF_GetError() << "\n";
    return 1;
  }
  int rc = 0;
  try {
    for (const Label& label : loadLabels(argv[1])) {
      SurfacePtr picture = renderLabel(argv[2], label);
      writeLabel(argv[3], label, picture.get());
    }
  } catch (const std::exception& err) {
    std::cerr << "lg_textsprite: " << err.what() << "\n";
    rc = 1;
  }
  TTF_Quit();
  SDL_Quit();
  return rc;
}
