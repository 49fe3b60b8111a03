// Glyphs from SDL2_ttf with the game's font, fonts/wqy-microhei.ttf from the asset folders
// (the build cuts it from fonts-wqy-microhei down to the characters the game's texts use).
// Each glyph is rendered white once per (character, pixel size, style) into the renderer's
// atlas pages and tinted at draw time, so a text is quads on the pages the sprites use: a
// changing number (a cooldown) costs neither a texture nor an allocation once its digits
// have been drawn. Lines are laid out as SDL_ttf lays out a string it shapes with HarfBuzz (a
// pen in 1/64 pixel moved by each glyph's hinted advance and the font's kerning pairs, each
// glyph at the pen's whole pixel), so the atlas text is the picture a per-text texture was;
// the browser lays out the same way, with the pairs the build wrote.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/drawing/kerning.h"
#include "platform/sdl/sdl_atlas.h"

namespace lg::sdl {

inline constexpr const char* kFontName = "wqy-microhei";  // fonts/<name>.ttf

// One glyph's cell: a line high, the glyph drawn in it as SDL_ttf renders it alone.
struct Glyph {
  AtlasImage image;  // empty for a glyph that shows nothing (a space)
  int width = 0;     // the cell, pixels
  int height = 0;
  int xstart = 0;           // the pen's place in the cell (a glyph reaching left of it moves right)
  int minx = 0, maxx = 0;   // the glyph's ink from the pen
  int advance = 0;          // the pen's move to the next glyph
  int top = 0, bottom = 0;  // the ink's rows from the top of a line (above it when negative)
  int ystart = 0;           // the line's top in the cell (a glyph reaching above it moves down)
};

class TextCache {
 public:
  enum Align { Left, Center, Right };
  enum Style { Plain = 0, Bold = 1, Italic = 2 };

  TextCache(SDL_Renderer* renderer, Atlas& atlas);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // Null when the font is missing or has no way to draw the character.
  const Glyph* GlyphFor(char32_t ch, int pixelSize, int style);
  // The font's ascent in pixels (baseline below the top of a line); 0 without a font.
  int Ascent(int pixelSize, int style);
  int LineHeight(int pixelSize, int style);
  // The rows from one line's top to the next (at least the line height).
  int LineSkip(int pixelSize, int style);
  // The pen's move after `first` when `second` follows, in 1/64 pixel (the font's kerning).
  int Kern(char32_t first, char32_t second, int pixelSize) const {
    return kerning_ ? kerning_->Adjust(first, second, ClampSize(pixelSize)) : 0;
  }
  static int ClampSize(int pixelSize);
  // Glyphs are measured but not kept as pictures (a cache that only lays out text).
  void SetMeasureOnly() { measureOnly_ = true; }
  // Forgets the glyphs on the atlas pages (before the pages are emptied): they are drawn again
  // when next asked for.
  void ForgetPaged();

  // The font's bytes from the asset folders; nullopt, with one log line a run, when missing.
  static std::optional<std::string> LoadFont();
  // The font's kerning pairs the build wrote beside it; nullopt, with one log line a run, when
  // they are missing or damaged (text is then drawn unkerned).
  static std::optional<Kerning> LoadKerning();

 private:
  TTF_Font* Font(int pixelSize, int style);

  SDL_Renderer* renderer_;
  Atlas& atlas_;
  std::optional<std::string> font_;  // SDL_ttf reads the glyphs from here while a font is open
  std::optional<Kerning> kerning_;
  std::unordered_map<uint64_t, Glyph> glyphs_;
  std::unordered_map<int, TTF_Font*> fonts_;
  bool measureOnly_ = false;
};

// The next character of UTF-8 text from `at`, moving `at` past it; U+FFFD for a malformed byte.
char32_t NextChar(std::string_view text, size_t& at);

}  // namespace lg::sdl
