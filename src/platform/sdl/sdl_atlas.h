// Atlas pages of one SDL_Renderer: sprites, glyphs and a white patch for solid fills share a
// large texture, packed on a skyline as they are first drawn (and packed again when the page,
// full, is emptied), so that a frame's runs of different sprites, texts and fills batch into
// one draw call. Each picture keeps a border of
// copies of its edge pixels, so linear filtering at its edges reads what a texture of its own
// (clamped at the edge) would.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace lg::sdl {

// A part of a texture, in texture coordinates.
struct AtlasImage {
  SDL_Texture* texture = nullptr;
  SDL_FRect uv{0, 0, 1, 1};
  explicit operator bool() const { return texture != nullptr; }
};

class Atlas {
 public:
  // Pictures up to this side share pages, and so do strips up to a page wide and kStrip high
  // (a shelf across the screen); larger ones (backgrounds) keep their own texture.
  static constexpr int kLargest = 1024;
  static constexpr int kStrip = 128;
  static bool Fits(int w, int h);
  // The byte order the build's pictures decode to (RGBA), so that a GPU driver that compiles a
  // shader per texture format (Mesa's llvmpipe) needs one for pages and pictures alike.
  static constexpr Uint32 kPageFormat = SDL_PIXELFORMAT_RGBA32;

  explicit Atlas(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~Atlas();
  Atlas(const Atlas&) = delete;
  Atlas& operator=(const Atlas&) = delete;

  // Copies the surface (or its part `part`) into a page; false when it is too large to share
  // one or no page can be made.
  bool Pack(SDL_Surface* surface, AtlasImage& out, const SDL_Rect* part = nullptr);
  // An opaque white patch (its centre texel) for solid fills; empty when no page can be made.
  const AtlasImage& White();
  bool owns(SDL_Texture* t) const;
  int pages() const { return static_cast<int>(pages_.size()); }
  // Called when a picture finds no room on the page: true when it emptied the pages (Reset)
  // so that the picture goes onto the emptied one, false for another page.
  void SetWhenFull(std::function<bool()> f) { whenFull_ = std::move(f); }
  // Forgets every picture on the pages and keeps one page, empty, to pack them again as they
  // are drawn: images handed out before are void (generation() counts the resets).
  void Reset();
  uint64_t generation() const { return generation_; }

 private:
  // A run of columns whose pictures reach down to row y.
  struct Segment {
    int x, y, w;
  };
  struct Page {
    SDL_Texture* texture;
    std::vector<Segment> skyline;  // left to right, across the page
    // The place for a w × h picture (its top-left) as low as it can go; false when full.
    bool Place(int w, int h, SDL_Point& at);
  };
  SDL_Renderer* renderer_;
  std::vector<Page> pages_;
  AtlasImage white_;
  bool whiteTried_ = false;
  std::function<bool()> whenFull_;
  uint64_t generation_ = 0;
};

}  // namespace lg::sdl
