#include "platform/sdl/sdl_atlas.h"

#include <algorithm>
#include <string>

#include "platform/core/log.h"

namespace lg::sdl {

namespace {
constexpr int kPageSide = 2048;
constexpr int kBorder = 2;
constexpr int kClearRows = 64;
}  // namespace

Atlas::~Atlas() {
  for (const Page& p : pages_) SDL_DestroyTexture(p.texture);
}

bool Atlas::owns(SDL_Texture* t) const {
  return std::any_of(pages_.begin(), pages_.end(), [t](const Page& p) { return p.texture == t; });
}

bool Atlas::Fits(int w, int h) {
  return (w <= kLargest && h <= kLargest) || (w + 2 * kBorder <= kPageSide && h <= kStrip);
}

bool Atlas::Pack(SDL_Surface* surface, AtlasImage& out) {
  if (!Fits(surface->w, surface->h)) return false;
  const int w = surface->w + 2 * kBorder, h = surface->h + 2 * kBorder;
  Page* page = nullptr;
  for (Page& p : pages_) {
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
    SDL_Texture* t =
        SDL_CreateTexture(renderer_, kPageFormat, SDL_TEXTUREACCESS_STATIC, kPageSide, kPageSide);
    if (!t) {
      Log::Write(std::string("cannot make an atlas page: ") + SDL_GetError());
      return false;
    }
    // Cleared a strip at a time: a whole page of zeros would double its memory for a moment.
    const std::vector<Uint32> clear(static_cast<size_t>(kPageSide) * kClearRows, 0);
    for (int y = 0; y < kPageSide; y += kClearRows) {
      const SDL_Rect strip{0, y, kPageSide, kClearRows};
      SDL_UpdateTexture(t, &strip, clear.data(), kPageSide * 4);
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    pages_.push_back({t});
    page = &pages_.back();
  }
  SDL_Surface* argb = surface->format->format == kPageFormat
                          ? surface
                          : SDL_ConvertSurfaceFormat(surface, kPageFormat, 0);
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
  if (argb != surface) SDL_FreeSurface(argb);
  page->x += w;
  page->shelfH = std::max(page->shelfH, h);
  return true;
}

const AtlasImage& Atlas::White() {
  if (whiteTried_) return white_;
  whiteTried_ = true;
  constexpr int kSide = 4;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, kPageFormat);
  if (!s) return white_;
  SDL_FillRect(s, nullptr, 0xffffffffu);
  AtlasImage patch;
  if (Pack(s, patch)) {
    // Only the middle of the patch: linear filtering there reads white alone.
    const float texel = patch.uv.w / kSide;
    white_ = {patch.texture, {patch.uv.x + texel * 1.5f, patch.uv.y + texel * 1.5f, texel, texel}};
  }
  SDL_FreeSurface(s);
  return white_;
}

}  // namespace lg::sdl
