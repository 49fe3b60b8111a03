// The game binary: parses the command line and hands it to the headless or the window runner.
#include <SDL.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/runner.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  app::Options options;
  try {
    options = app::ParseOptions(args);
  } catch (const app::OptionError& e) {
    std::fprintf(stderr, "lawnguard: %s (see --help)\n", e.what());
    return 2;
  }
  // Assets are found from where the program is, never from where it was built.
  if (char* base = SDL_GetBasePath()) {
    options.programFolder = base;
    SDL_free(base);
  }
  if (options.help) {
    std::fputs(app::Usage(), stdout);
    return 0;
  }
  return options.headless ? app::RunHeadless(options) : app::RunWindow(options);
}
