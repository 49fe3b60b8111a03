// Off-screen and hidden-window drawing targets for benchmarks and tools.
#include <SDL.h>
#include <SDL_image.h>

#include <memory>
#include <string>

#include "platform/core/log.h"
#include "platform/drawing/render.h"
#include "platform/drawing/screen.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_draw.h"

namespace lg::sdl {

namespace {

class Target : public DrawTarget {
 public:
  // The drawer goes first because it was built on the renderer, and the renderer goes before the
  // window or surface it draws into. The video subsystem is let go last, and only by a target that
  // has a window.
  ~Target() override {
    drawer.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (surface) SDL_FreeSurface(surface);
    if (window) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  void DrawFrame() override {
    drawer->Draw();
    // Reading a pixel back waits for a GPU to finish the frame.
    Uint32 pixel = 0;
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
    SDL_RenderPresent(renderer);
  }
  // Counts the names whose sprite loads, is not marked missing and gets a texture from the drawer.
  // A name listed twice counts twice.
  int LoadSprites(const std::vector<std::string>& names) override {
    int n = 0;
    for (const std::string& name : names) {
      const Sprite* s = Sprite::Load(name);
      if (s && !s->missing && drawer->SpriteTexture(*s)) ++n;
    }
    return n;
  }
  int drawCalls() const override { return drawer->drawCalls(); }
  int quads() const override { return drawer->stats().quads; }
  // Draws a fresh frame and reads it back before presenting, since SDL leaves the back buffer's
  // content undefined after a present. The && chain stops at the first failure, so a null surface
  // is never read through.
  bool SavePng(const std::string& file) override {
    drawer->Draw();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    bool ok =
        s &&
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) == 0 &&
        IMG_SavePNG(s, file.c_str()) == 0;
    if (!ok) Log::Write("cannot save " + file + ": " + SDL_GetError());
    if (s) SDL_FreeSurface(s);
    SDL_RenderPresent(renderer);
    return ok;
  }
  std::string rendererName() const override {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    return info.name ? info.name : "?";
  }

  SDL_Surface* surface = nullptr;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<FrameDrawer> drawer;
};

}  // namespace

// Null on failure, with the reason logged. An early return destroys `t`, whose destructor frees a
// surface already made.
std::unique_ptr<DrawTarget> DrawTarget::Create(Kind kind, int width, int height) {
  auto t = std::make_unique<Target>();
  Screen::SetSize(width, height);
  if (kind == Kind::Software) {
    t->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    // The software renderer draws straight into the surface's pixels without owning it, so the
    // target must keep the surface until the renderer is gone.
    if (t->surface) t->renderer = SDL_CreateSoftwareRenderer(t->surface);
  } else {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      Log::Write(std::string("no video: ") + SDL_GetError());
      return nullptr;
    }
    t->window = SDL_CreateWindow("draw target", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                 width, height, SDL_WINDOW_HIDDEN);
    if (t->window) t->renderer = SDL_CreateRenderer(t->window, -1, SDL_RENDERER_ACCELERATED);
  }
  // A surface or window that could not be made leaves the renderer null, so this one test covers
  // both steps of either kind.
  if (!t->renderer) {
    Log::Write(std::string("no renderer: ") + SDL_GetError());
    return nullptr;
  }
  SDL_SetRenderDrawBlendMode(t->renderer, SDL_BLENDMODE_BLEND);
  t->drawer = std::make_unique<FrameDrawer>(t->renderer);
  return t;
}

}  // namespace lg::sdl
