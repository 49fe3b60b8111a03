// Text measured by the drawer's own layout, on a software renderer over one pixel: the same
// font, the same rich-text runs and the same rounding as every frame drawn. Needs no display.
#include <SDL.h>

#include <memory>
#include <string>

#include "platform/core/log.h"
#include "platform/drawing/text_metrics.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_draw.h"

namespace lg::sdl {

namespace {

class DrawerMetrics : public TextMetrics {
 public:
  DrawerMetrics(SDL_Surface* surface, SDL_Renderer* renderer)
      : surface_(surface), renderer_(renderer), drawer_(renderer) {
    // Sizes only: its glyphs' pictures would take an atlas page of their own.
    drawer_.text().SetMeasureOnly();
  }
  ~DrawerMetrics() override {
    if (TextMetrics::Current() == this) TextMetrics::SetCurrent(nullptr);
  }
  TextExtent Measure(std::string_view text, int fontSize, float scale, bool bold,
                     bool rich) override {
    TextStyle base;
    base.size = fontSize;
    base.bold = bold;
    TextExtent e;
    drawer_.LayoutText(text, base, scale, TextCache::Left, e.width, e.height, rich);
    return e;
  }

 private:
  struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
  };
  struct RendererFree {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
  };
  std::unique_ptr<SDL_Surface, SurfaceFree> surface_;
  std::unique_ptr<SDL_Renderer, RendererFree> renderer_;
  FrameDrawer drawer_;  // declared last: it goes before its renderer
};

}  // namespace

std::shared_ptr<void> InstallTextMetrics() {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  if (!renderer) {
    Log::Write(std::string("text metrics: no software renderer: ") + SDL_GetError());
    if (surface) SDL_FreeSurface(surface);
    return nullptr;
  }
  auto metrics = std::make_shared<DrawerMetrics>(surface, renderer);
  TextMetrics::SetCurrent(metrics.get());
  return metrics;
}

}  // namespace lg::sdl
