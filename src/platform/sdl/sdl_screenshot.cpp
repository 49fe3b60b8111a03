// Screenshots without a window: the frame is drawn by the same FrameDrawer as the window's,
// on SDL's software renderer over an RGBA surface, so no display or video driver is needed.
#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <string>

#include "platform/core/log.h"
#include "platform/drawing/screen.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_draw.h"

namespace lg::sdl {

bool SaveScreenshotPng(const std::string& file) {
  const int w = Screen::width(), h = Screen::height();
  if (w <= 0 || h <= 0) {
    Log::Write("screenshot: the screen has no size");
    return false;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    Log::Write(std::string("screenshot: ") + SDL_GetError());
    return false;
  }
  bool ok = false;
  if (SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface)) {
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    {
      FrameDrawer drawer(r);
      drawer.Draw();
    }
    SDL_RenderPresent(r);
    SDL_DestroyRenderer(r);
    ok = IMG_SavePNG(surface, file.c_str()) == 0;
    if (!ok) Log::Write("screenshot: cannot write " + file + ": " + IMG_GetError());
  } else {
    Log::Write(std::string("screenshot: no software renderer: ") + SDL_GetError());
  }
  SDL_FreeSurface(surface);
  return ok;
}

std::array<int, 4> Image::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
  const unsigned char* p =
      &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
  return {p[0], p[1], p[2], p[3]};
}

bool LoadImage(const std::string& file, Image& out) {
  SDL_Surface* loaded = IMG_Load(file.c_str());
  if (!loaded) return false;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!s) return false;
  out.width = s->w;
  out.height = s->h;
  out.rgba.resize(static_cast<size_t>(s->w) * static_cast<size_t>(s->h) * 4);
  for (int y = 0; y < s->h; ++y) {
    std::memcpy(&out.rgba[static_cast<size_t>(y) * static_cast<size_t>(s->w) * 4],
                static_cast<const unsigned char*>(s->pixels) + y * s->pitch,
                static_cast<size_t>(s->w) * 4);
  }
  SDL_FreeSurface(s);
  return true;
}

}  // namespace lg::sdl
