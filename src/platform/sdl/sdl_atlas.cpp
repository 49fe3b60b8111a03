// Atlas pages of a GPU renderer: small sprites share a few large textures, packed in shelves
// as they are first drawn, so that a frame's runs of different sprites batch into one draw
// call. Each sprite keeps a border of copies of its edge pixels, so linear filtering at its
// edges reads what a texture of its own (clamped at the edge) would.
#include <SDL.h>

#include <algorithm>
#include <vector>

#include "platform/core/log.h"
#include "platform/sdl/sdl_draw.h"

namespace lg::sdl {

namespace {
constexpr int kPageSide = 2048;
constexpr int kLargest = 512;  // larger pictures (backgrounds, panels) keep their own texture
constexpr int kBorder = 2;
}  // namespace

bool FrameDrawer::Pack(SDL_Surface* surface, SpriteImage& out) {
  if (surface->w > kLargest || surface->h > kLargest) return false;
  const int w = surface->w + 2 * kBorder, h = surface->h + 2 * kBorder;
  AtlasPage* page = nullptr;
  for (AtlasPage& p : pages_) {
    if (p.x + w > kPageSide) {  // next shelf
      p.shelfY += p.shelfH;
      p.x = p.shelfH = 0;
    }
    if (p.shelfY + std::max(p.shelfH, h) <= kPageSide) {
      page = &p;
      break;
    }
  }
  if (!page) {
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_STATIC, kPageSide, kPageSide);
    if (!t) {
      Log::Write(std::string("cannot make an atlas page: ") + SDL_GetError());
      return false;
    }
    const std::vector<Uint32> clear(static_cast<size_t>(kPageSide) * kPageSide, 0);
    SDL_UpdateTexture(t, nullptr, clear.data(), kPageSide * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    pages_.push_back({t});
    page = &pages_.back();
  }
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!argb) return false;
  std::vector<Uint32> px(static_cast<size_t>(w) * static_cast<size_t>(h));
  SDL_LockSurface(argb);
  const auto* src = static_cast<const Uint8*>(argb->pixels);
  for (int y = 0; y < h; ++y) {
    const int sy = std::clamp(y - kBorder, 0, argb->h - 1);
    const auto* row =
        reinterpret_cast<const Uint32*>(src + static_cast<ptrdiff_t>(sy) * argb->pitch);
    for (int x = 0; x < w; ++x) {
      px[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
          row[std::clamp(x - kBorder, 0, argb->w - 1)];
    }
  }
  SDL_UnlockSurface(argb);
  const SDL_Rect at{page->x, page->shelfY, w, h};
  SDL_UpdateTexture(page->texture, &at, px.data(), w * 4);
  const float side = kPageSide;
  out.texture = page->texture;
  out.uv = {static_cast<float>(at.x + kBorder) / side, static_cast<float>(at.y + kBorder) / side,
            static_cast<float>(argb->w) / side, static_cast<float>(argb->h) / side};
  SDL_FreeSurface(argb);
  page->x += w;
  page->shelfH = std::max(page->shelfH, h);
  return true;
}

}  // namespace lg::sdl
