// Draws the engine's drawing model onto any SDL_Renderer: the window's accelerated one or a
// software renderer for screenshots. One FrameDrawer per SDL_Renderer; it owns every texture it
// makes and frees them (and the caches on the sprites) when it goes.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/drawing/raster_size.h"
#include "platform/drawing/render.h"
#include "platform/sdl/sdl_atlas.h"
#include "platform/sdl/sdl_text.h"
#include "platform/ui/rich_text.h"

namespace lg {
class Camera;
}  // namespace lg

namespace lg::sdl {

class FrameDrawer {
 public:
  explicit FrameDrawer(SDL_Renderer* renderer);
  ~FrameDrawer();
  FrameDrawer(const FrameDrawer&) = delete;
  FrameDrawer& operator=(const FrameDrawer&) = delete;

  // Clears with the main camera's background, then world sprites and text meshes in draw
  // order, then the screen-space UI and the GUI boxes. Does not present.
  void Draw();

  SDL_Renderer* renderer() const { return renderer_; }
  // The last Draw(): its batches (runs of quads on one texture, as a GPU renderer submits
  // them; the software renderer's blits are counted the same way), quads and textures.
  const FrameStats& stats() const { return stats_; }
  int drawCalls() const { return stats_.drawCalls; }
  TextCache& text() { return text_; }

  // A quad in screen pixels (SDL's y down), corners bottom-left, bottom-right, top-right,
  // top-left, with their texture coordinates; batched with the previous quads when the texture
  // is the same.
  void Quad(SDL_Texture* tex, const SDL_FPoint corners[4], const SDL_FPoint uv[4], SDL_Color c);
  // A solid rectangle in screen pixels, y down.
  void FillRect(float x, float y, float w, float h, SDL_Color c);
  void Flush();

  // A sprite's picture for this renderer: the texture and the part of it that holds the
  // sprite, in texture coordinates. A GPU renderer packs small sprites into shared atlas pages,
  // so that runs of different sprites batch into one draw call.
  using SpriteImage = AtlasImage;
  // Loaded on first use; the checker when it cannot be loaded.
  SpriteImage SpriteTexture(const Sprite& s);
  // A part of a sprite in its own coordinates (0–1, v down from the top).
  struct Span {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    bool Contains(const Span& o) const {
      return o.u0 >= u0 && o.v0 >= v0 && o.u1 <= u1 && o.v1 <= v1;
    }
  };
  // The same, for a draw that shows only `shown` of the sprite: a large picture keeps only
  // that part (and comes back whole when a later draw shows more).
  SpriteImage SpriteTexture(const Sprite& s, const Span& shown);
  // A quad of a sprite: `uv` over the sprite, mapped to its part of the texture.
  void Quad(const SpriteImage& img, const SDL_FPoint corners[4], const SDL_FPoint uv[4],
            SDL_Color c);
  // A sprite's picture on screen (corners in screen pixels, `uv` over the sprite): a picture
  // kept in pieces (its inked bands, or a strip's columns) draws as its pieces.
  void Picture(const Sprite& s, const SDL_FPoint corners[4], const SDL_FPoint uv[4], SDL_Color c);

  // A laid-out piece of rich text: one glyph's cell, in rendered pixels from the top-left of
  // the block (y down), and where it is on its atlas page.
  struct TextPiece {
    SDL_Texture* texture;
    SDL_FRect uv;
    float x, y, w, h;
    SDL_Color color;
    // The texture coordinates of the corners bottom-left, bottom-right, top-right, top-left.
    void Corners(SDL_FPoint out[4]) const {
      out[0] = {uv.x, uv.y + uv.h};
      out[1] = {uv.x + uv.w, uv.y + uv.h};
      out[2] = {uv.x + uv.w, uv.y};
      out[3] = {uv.x, uv.y};
    }
  };
  // Lays out `text` (rich-text tags, '\n' breaks lines) with `base` (its size in the element's
  // own pixels) rendered at `scale` screen pixels per element pixel. The pieces stay valid until
  // the next call. Gives the block's size in rendered pixels.
  // With `rich` false the tags are shown as written.
  const std::vector<TextPiece>& LayoutText(std::string_view text, const TextStyle& base,
                                           float scale, TextCache::Align align, float& width,
                                           float& height, bool rich = true);
  enum class VAlign { Top, Middle, Bottom };
  // Text inside a screen rectangle (pixels, y down).
  void ScreenText(std::string_view text, const TextStyle& base, float scale, TextCache::Align align,
                  VAlign valign, const SDL_FRect& r, bool rich = true);

 private:
  // Rows [y0, y1) of a large picture, kept at row `at` of its texture: the see-through rows
  // between bands (the middle of a background's surroundings, under the lawn) take no memory.
  struct Band {
    int y0, y1, at;
  };
  // A part of a picture kept apart: it draws the picture's pixels `drawn` from `image`, which
  // holds the pixels `held` (`drawn` and a margin that linear filtering at its edges reads).
  struct Piece {
    SDL_Rect drawn, held;
    AtlasImage image;
  };
  struct SpriteTex {
    SDL_Renderer* owner = nullptr;
    SpriteImage image;
    bool packed = false;        // image.texture is an atlas page, owned by atlas_
    int width = 0, height = 0;  // the picture's pixels
    bool opaque = false;        // every pixel but the outermost ones (a large picture only)
    std::vector<Piece> pieces;  // empty: the whole picture, as `image` holds it
    // A large picture's own texture goes when it is not drawn for a while, or when another
    // one is loaded and it has not been drawn in that frame (a scene change), and comes back
    // when it is drawn again.
    bool released = false;
    uint64_t usedFrame = 0;
    // A large picture held only in part: the part of the sprite it holds. Once a draw needed
    // more, it is held whole from then on.
    Span span;
    bool cropped = false, wholeFromNowOn = false;
    bool blank = false;  // nothing of what it holds shows: drawn as nothing
  };
  // The part of the sprite that a quad (screen corners, sprite coordinates) shows on screen;
  // empty (u0 = u1) when none of it does.
  Span OnScreen(const SDL_FPoint corners[4], const SDL_FPoint uv[4]) const;
  // Whether the sprite's picture is too large for the atlas pages, from its size alone.
  bool LoadsLarge(const Sprite& s);
  // A large picture's inked rows as bands, each with a see-through margin that linear
  // filtering at its edges reads as it would in the whole picture; empty when too little would
  // be saved. `rgba` is in the pages' byte order.
  static std::vector<Band> InkedBands(const std::vector<uint8_t>& inkedRows);
  static std::vector<uint8_t> InkedRows(SDL_Surface* rgba);  // 1 for a row with any ink
  // A large picture from the build's picture (its part `part`, or all), read a row at a time
  // into its texture; false when the build has no picture of it.
  bool StreamLarge(const Sprite& s, const Span* part, SpriteTex& e);
  // A picture that fits a page, only its inked part (a zombie's frame is mostly air) and a
  // see-through margin; false when that saves little or does not fit.
  bool PackInked(SDL_Surface* rgba, SpriteTex& e);
  // A strip wider than a page, in columns that each share a page; false when one does not fit.
  bool PackColumns(SDL_Surface* rgba, SpriteTex& e);
  // A large picture's inked bands in one texture of their own, `rgba` holding its pixels
  // `held`; false when it is not worth it.
  bool KeepBands(SDL_Surface* rgba, const SDL_Rect& held, SpriteTex& e, const std::string& path);
  // `rgba` (the picture's pixels `held`) as the one piece of a large picture held in part.
  bool KeepPart(SDL_Surface* rgba, const SDL_Rect& held, SpriteTex& e, const std::string& path);
  // Loads the sprite's picture into `e` (a new entry or a released one); a large one only as
  // far as `shown` needs.
  void LoadEntry(const Sprite& s, SpriteTex& e, const Span& shown);
  // Frees the own textures of large pictures last used before frame `before`.
  void ReleaseLarge(uint64_t before);
  // LayoutText's one pass; the atlas pages may be emptied on the way.
  const std::vector<TextPiece>& LayoutOnce(std::string_view text, const TextStyle& base,
                                           float scale, TextCache::Align align, float& width,
                                           float& height, bool rich);
  // Empties the atlas pages: the pictures and glyphs on them are packed again when drawn.
  void RepackPages();
  uint64_t frame_ = 1;
  // Whether this sprite hides the whole screen under an opaque picture, so that nothing
  // drawn before it shows (and need not be loaded).
  bool HidesScreen(const Camera& cam, const SpriteRenderer& r);
  SDL_Texture* MakeTexture(SDL_Surface* surface, const std::string& path);
  SDL_Texture* MakeTexture(int w, int h, const std::string& path);
  static void MapUv(const SpriteImage& img, const SDL_FPoint in[4], SDL_FPoint out[4]);
  // Counts a quad on `tex` into stats_.
  void Count(SDL_Texture* tex);
  FrameStats stats_;
  SDL_Texture* countTex_ = nullptr;
  std::vector<SDL_Texture*> frameTextures_;

  void DrawSprite(const Camera& cam, const SpriteRenderer& r);
  void DrawTextMesh(const Camera& cam, const TextRenderer& t);
  void DrawUi();
  // The sprite's pixels `held` (all of them when `part` is null, else the part `part` names
  // and a margin that linear filtering reads), in the pages' byte order; `width` and
  // `height` get the whole picture's size. Null, with a log line, when it cannot be loaded.
  SDL_Surface* LoadSpriteSurface(const Sprite& s, const Span* part, SDL_Rect& held, int& width,
                                 int& height);
  // Screen pixels per world unit an SVG is rasterised for.
  float RasterDensity() const;
  // The build's picture of an SVG sprite at this density and size (tools/raster), or null.
  SDL_Surface* LoadBuiltRaster(const Sprite& s, const Span* part, SDL_Rect& held, int& width,
                               int& height);
  // The build's picture of an SVG sprite at the drawer's density, as its file's bytes, and its
  // size; nullopt when there is none (or it was made for another size).
  std::optional<std::string> BuiltRasterBytes(const Sprite& s, int& width, int& height);
  SDL_Texture* Checker();

  // SDL 2.26's software triangle filler mis-maps and can crash on large textured triangles, so
  // the software renderer draws rectangles (rotated, mirrored) with its blitter instead.
  // Quads are clipped to the target first, so memory and time stay bounded by its size.
  bool CopyQuad(SDL_Texture* tex, const SDL_FPoint corners[4], const SDL_FPoint uv[4], SDL_Color c);
  // A sheared quad's part inside the target, as triangles.
  void ClippedPolygon(SDL_Texture* tex, const SDL_FPoint corners[4], const SDL_FPoint uv[4],
                      SDL_Color c);

  SDL_Renderer* renderer_;
  bool software_ = false;
  int outW_ = 0, outH_ = 0;
  Atlas atlas_;
  TextCache text_;  // glyphs on atlas_'s pages
  std::vector<const Sprite*> cachedSprites_;
  std::vector<SpriteTex*> entries_;
  SDL_Texture* checker_ = nullptr;

  struct Line {
    size_t first, end;  // pieces
    float width, ascent, descent;
  };
  // Lays out one line's run of one style after what `line` holds.
  void AddSegment(std::string_view segment, int px, int style, SDL_Color color, Line& line);
  std::vector<TextRun> runs_;
  std::vector<TextPiece> pieces_;
  std::vector<Line> lines_;
  std::vector<float> pieceAscent_;

  SDL_Texture* batchTex_ = nullptr;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
};

inline SDL_Color ToSdl(const Color& c) {
  auto b = [](float v) { return static_cast<Uint8>(Mathf::Clamp01(v) * 255.0f + 0.5f); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

}  // namespace lg::sdl
