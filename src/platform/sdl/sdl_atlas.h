// Atlas pages of one SDL_Renderer: sprites, glyphs and a white patch for solid fills share a
// few large textures, packed in shelves as they are first drawn, so that a frame's runs of
// different sprites, texts and fills batch into one draw call. Each picture keeps a border of
// copies of its edge pixels, so linear filtering at its edges reads what a texture of its own
// (clamped at the edge) would.
#pragma once

#include <SDL.h>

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

  // Copies the surface into a page; false when it is too large to share one or no page can
  // be made.
  bool Pack(SDL_Surface* surface, AtlasImage& out);
  // An opaque white patch (its centre texel) for solid fills; empty when no page can be made.
  const AtlasImage& White();
  bool owns(SDL_Texture* t) const;

 private:
  struct Page {
    SDL_Texture* texture;
    int x = 0, shelfY = 0, shelfH = 0;  // the shelf being filled
  };
  SDL_Renderer* renderer_;
  std::vector<Page> pages_;
  AtlasImage white_;
  bool whiteTried_ = false;
};

}  // namespace lg::sdl
