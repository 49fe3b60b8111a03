#include "platform/sdl/sdl_atlas.h"

#include <algorithm>
#include <string>

#include "platform/core/log.h"

namespace lg::sdl {

namespace {
constexpr int kPageSide = 2048;  // wide enough for a strip across a phone's screen
// A page's rows: one holds what a frame draws at the largest density, with room to spare.
constexpr int kPageRows = 1536;
constexpr int kBorder = 2;
}  // namespace

bool Atlas::Page::Place(int w, int h, SDL_Point& at) {
  // The segments from i on that span [x, x + w): the picture rests on the highest of them.
  size_t best = skyline.size();
  int bestY = 0, bestBottom = kPageRows + 1;
  for (size_t i = 0; i < skyline.size(); ++i) {
    const int x = skyline[i].x;
    if (x + w > kPageSide) break;
    int y = 0;
    for (size_t j = i; j < skyline.size() && skyline[j].x < x + w; ++j)
      y = std::max(y, skyline[j].y);
    if (y + h <= kPageRows && y + h < bestBottom) {
      best = i;
      bestY = y;
      bestBottom = y + h;
    }
  }
  if (best == skyline.size()) return false;
  at = {skyline[best].x, bestY};
  // The picture's top edge becomes a segment in place of those under it.
  const int x0 = at.x, x1 = at.x + w;
  std::vector<Segment> next;
  next.reserve(skyline.size() + 2);
  bool placed = false;
  for (const Segment& g : skyline) {
    const int g1 = g.x + g.w;
    if (g1 <= x0) {
      next.push_back(g);
      continue;
    }
    if (g.x < x0) next.push_back({g.x, g.y, x0 - g.x});
    if (!placed) {
      next.push_back({x0, bestBottom, w});
      placed = true;
    }
    if (g1 > x1) next.push_back({std::max(g.x, x1), g.y, g1 - std::max(g.x, x1)});
  }
  skyline.clear();
  for (const Segment& g : next) {
    if (!skyline.empty() && skyline.back().y == g.y) {
      skyline.back().w += g.w;
    } else {
      skyline.push_back(g);
    }
  }
  return true;
}

Atlas::~Atlas() {
  for (const Page& p : pages_) SDL_DestroyTexture(p.texture);
}

bool Atlas::owns(SDL_Texture* t) const {
  return std::any_of(pages_.begin(), pages_.end(), [t](const Page& p) { return p.texture == t; });
}

bool Atlas::Fits(int w, int h) {
  return (w <= kLargest && h <= kLargest) || (w + 2 * kBorder <= kPageSide && h <= kStrip);
}

bool Atlas::Pack(SDL_Surface* surface, AtlasImage& out, const SDL_Rect* part) {
  const SDL_Rect r = part ? *part : SDL_Rect{0, 0, surface->w, surface->h};
  if (!Fits(r.w, r.h)) return false;
  const int w = r.w + 2 * kBorder, h = r.h + 2 * kBorder;
  // Each page's skyline: the lowest place where the picture fits, its bottom as high up as
  // can be (pictures of every height fill a page with few holes).
  Page* page = nullptr;
  SDL_Point at{};
  for (Page& p : pages_) {
    if (p.Place(w, h, at)) {
      page = &p;
      break;
    }
  }
  if (!page && !pages_.empty() && whenFull_ && whenFull_() && pages_.front().Place(w, h, at)) {
    page = &pages_.front();
  }
  if (!page) {
    SDL_Texture* t =
        SDL_CreateTexture(renderer_, kPageFormat, SDL_TEXTUREACCESS_STATIC, kPageSide, kPageRows);
    if (!t) {
      Log::Write(std::string("cannot make an atlas page: ") + SDL_GetError());
      return false;
    }
    // Not cleared: only the pictures' own places (their borders included) are ever read, and
    // a driver that commits a texture's memory as it is written keeps the rest free.
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    pages_.push_back({t, {{0, 0, kPageSide}}});
    page = &pages_.back();
    if (!page->Place(w, h, at)) return false;
  }
  SDL_Surface* argb = surface->format->format == kPageFormat
                          ? surface
                          : SDL_ConvertSurfaceFormat(surface, kPageFormat, 0);
  if (!argb) return false;
  std::vector<Uint32> px(static_cast<size_t>(w) * static_cast<size_t>(h));
  SDL_LockSurface(argb);
  const auto* src = static_cast<const Uint8*>(argb->pixels);
  for (int y = 0; y < h; ++y) {
    const int sy = r.y + std::clamp(y - kBorder, 0, r.h - 1);
    const auto* row =
        reinterpret_cast<const Uint32*>(src + static_cast<ptrdiff_t>(sy) * argb->pitch);
    for (int x = 0; x < w; ++x) {
      px[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
          row[r.x + std::clamp(x - kBorder, 0, r.w - 1)];
    }
  }
  SDL_UnlockSurface(argb);
  const SDL_Rect dst{at.x, at.y, w, h};
  SDL_UpdateTexture(page->texture, &dst, px.data(), w * 4);
  const float side = kPageSide, rows = kPageRows;
  out.texture = page->texture;
  out.uv = {static_cast<float>(dst.x + kBorder) / side, static_cast<float>(dst.y + kBorder) / rows,
            static_cast<float>(r.w) / side, static_cast<float>(r.h) / rows};
  if (argb != surface) SDL_FreeSurface(argb);
  return true;
}

void Atlas::Reset() {
  for (size_t i = 1; i < pages_.size(); ++i) SDL_DestroyTexture(pages_[i].texture);
  if (pages_.size() > 1) pages_.resize(1);
  for (Page& p : pages_) p.skyline = {{0, 0, kPageSide}};
  white_ = {};
  whiteTried_ = false;
  ++generation_;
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
