// lg_pngdiff A.png B.png [MORE_A.png MORE_B.png]…: for each pair, one line
//   NAME  max M  mean D  differing N of T pixels (P %)
// over the RGBA channels (0–255). Exit status 1 when a pair cannot be read or differs in size.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

SDL_Surface* Load(const char* file) {
  SDL_Surface* s = IMG_Load(file);
  if (!s) return nullptr;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  return rgba;
}

bool Compare(const char* fa, const char* fb) {
  SDL_Surface* a = Load(fa);
  SDL_Surface* b = Load(fb);
  bool ok = a && b && a->w == b->w && a->h == b->h;
  if (!ok) {
    std::fprintf(stderr, "lg_pngdiff: %s / %s: %s\n", fa, fb,
                 a && b ? "sizes differ" : "cannot read (not a picture?)");
  } else {
    int maxDiff = 0;
    double sum = 0;
    long differing = 0;
    for (int y = 0; y < a->h; ++y) {
      const auto* pa = static_cast<const Uint8*>(a->pixels) + y * a->pitch;
      const auto* pb = static_cast<const Uint8*>(b->pixels) + y * b->pitch;
      for (int x = 0; x < a->w; ++x) {
        int most = 0;
        for (int c = 0; c < 4; ++c) {
          const int d = std::abs(pa[x * 4 + c] - pb[x * 4 + c]);
          most = std::max(most, d);
          sum += d;
        }
        maxDiff = std::max(maxDiff, most);
        differing += most > 0;
      }
    }
    const long total = static_cast<long>(a->w) * a->h;
    std::printf("%s  max %d  mean %.4f  differing %ld of %ld pixels (%.3f %%)\n", fb, maxDiff,
                sum / (4.0 * static_cast<double>(total)), differing, total,
                100.0 * static_cast<double>(differing) / static_cast<double>(total));
  }
  SDL_FreeSurface(a);
  SDL_FreeSurface(b);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc % 2 == 0) {
    std::fprintf(stderr, "usage: lg_pngdiff A.png B.png [A2.png B2.png]...\n");
    return 2;
  }
  bool ok = true;
  for (int i = 1; i + 1 < argc; i += 2) ok = Compare(argv[i], argv[i + 1]) && ok;
  return ok ? 0 : 1;
}
