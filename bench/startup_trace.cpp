// A shared library that startup_bench preloads into the game (LD_PRELOAD) to time its start
// from the outside, so that any build of the game can be measured the same way: it stamps the
// monotonic clock where main() begins (its first SDL call), around the window's and the
// renderer's creation and at the first present, and adds up the time spent loading pictures
// (SDL_image), fonts (SDL_ttf), making and filling textures and opening the sound device
// before that present. At the first
// present it writes "NAME SECONDS" lines to the file named by LG_STARTUP_TRACE.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

double Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct Trace {
  double main = 0, windowStart = 0, windowEnd = 0, rendererStart = 0, rendererEnd = 0;
  double pictures = 0, fonts = 0, audio = 0, textures = 0;
  bool presented = false;
} trace;

template <class F>
F Next(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// Times a call into `sum` until the first present.
template <class F, class... A>
auto Timed(double& sum, F f, A... a) {
  const double t0 = Now();
  auto out = f(a...);
  if (!trace.presented) sum += Now() - t0;
  return out;
}

void Write(double present) {
  const char* file = std::getenv("LG_STARTUP_TRACE");
  FILE* f = file ? std::fopen(file, "w") : nullptr;
  if (!f) return;
  std::fprintf(f,
               "main %.6f\nwindow_start %.6f\nwindow_end %.6f\nrenderer_start %.6f\n"
               "renderer_end %.6f\npresent %.6f\npictures %.6f\nfonts %.6f\naudio %.6f\n"
               "textures %.6f\n",
               trace.main, trace.windowStart, trace.windowEnd, trace.rendererStart,
               trace.rendererEnd, present, trace.pictures, trace.fonts, trace.audio,
               trace.textures);
  std::fclose(f);
}

}  // namespace

extern "C" {

char* SDL_GetBasePath() {
  if (trace.main == 0) trace.main = Now();
  return Next<char* (*)()>("SDL_GetBasePath")();
}

SDL_Window* SDL_CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags) {
  trace.windowStart = Now();
  SDL_Window* out = Next<SDL_Window* (*)(const char*, int, int, int, int, Uint32)>(
      "SDL_CreateWindow")(title, x, y, w, h, flags);
  trace.windowEnd = Now();
  return out;
}

SDL_Renderer* SDL_CreateRenderer(SDL_Window* window, int index, Uint32 flags) {
  trace.rendererStart = Now();
  SDL_Renderer* out =
      Next<SDL_Renderer* (*)(SDL_Window*, int, Uint32)>("SDL_CreateRenderer")(window, index, flags);
  trace.rendererEnd = Now();
  return out;
}

void SDL_RenderPresent(SDL_Renderer* renderer) {
  Next<void (*)(SDL_Renderer*)>("SDL_RenderPresent")(renderer);
  if (!trace.presented && trace.rendererEnd > 0) {
    trace.presented = true;
    Write(Now());
  }
}

SDL_Surface* IMG_LoadSizedSVG_RW(SDL_RWops* src, int w, int h) {
  static auto f = Next<SDL_Surface* (*)(SDL_RWops*, int, int)>("IMG_LoadSizedSVG_RW");
  return Timed(trace.pictures, f, src, w, h);
}

SDL_Surface* IMG_Load_RW(SDL_RWops* src, int freesrc) {
  static auto f = Next<SDL_Surface* (*)(SDL_RWops*, int)>("IMG_Load_RW");
  return Timed(trace.pictures, f, src, freesrc);
}

SDL_Surface* IMG_Load(const char* file) {
  static auto f = Next<SDL_Surface* (*)(const char*)>("IMG_Load");
  return Timed(trace.pictures, f, file);
}

TTF_Font* TTF_OpenFontIndex(const char* file, int size, long index) {
  static auto f = Next<TTF_Font* (*)(const char*, int, long)>("TTF_OpenFontIndex");
  return Timed(trace.fonts, f, file, size, index);
}

TTF_Font* TTF_OpenFont(const char* file, int size) {
  static auto f = Next<TTF_Font* (*)(const char*, int)>("TTF_OpenFont");
  return Timed(trace.fonts, f, file, size);
}

TTF_Font* TTF_OpenFontIndexRW(SDL_RWops* src, int freesrc, int size, long index) {
  static auto f = Next<TTF_Font* (*)(SDL_RWops*, int, int, long)>("TTF_OpenFontIndexRW");
  return Timed(trace.fonts, f, src, freesrc, size, index);
}

SDL_Texture* SDL_CreateTexture(SDL_Renderer* r, Uint32 format, int access, int w, int h) {
  static auto f = Next<SDL_Texture* (*)(SDL_Renderer*, Uint32, int, int, int)>("SDL_CreateTexture");
  return Timed(trace.textures, f, r, format, access, w, h);
}

SDL_Texture* SDL_CreateTextureFromSurface(SDL_Renderer* r, SDL_Surface* surface) {
  static auto f =
      Next<SDL_Texture* (*)(SDL_Renderer*, SDL_Surface*)>("SDL_CreateTextureFromSurface");
  return Timed(trace.textures, f, r, surface);
}

int SDL_UpdateTexture(SDL_Texture* t, const SDL_Rect* rect, const void* pixels, int pitch) {
  static auto f =
      Next<int (*)(SDL_Texture*, const SDL_Rect*, const void*, int)>("SDL_UpdateTexture");
  return Timed(trace.textures, f, t, rect, pixels, pitch);
}

int SDL_InitSubSystem(Uint32 flags) {
  static auto f = Next<int (*)(Uint32)>("SDL_InitSubSystem");
  if (!(flags & SDL_INIT_AUDIO)) return f(flags);
  return Timed(trace.audio, f, flags);
}

int Mix_OpenAudio(int frequency, Uint16 format, int channels, int chunksize) {
  static auto f = Next<int (*)(int, Uint16, int, int)>("Mix_OpenAudio");
  return Timed(trace.audio, f, frequency, format, channels, chunksize);
}

}  // extern "C"
