// Text textures from SDL2_ttf with the game's font, fonts/wqy-microhei.ttf from the asset
// folders (the build cuts it from fonts-wqy-microhei down to the characters the game's texts
// use). Textures are rendered white and tinted at draw time, cached by (text, pixel size,
// style, alignment) and rendered again only when the text changes; entries unused for a few
// seconds are freed.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace lg::sdl {

inline constexpr const char* kFontName = "wqy-microhei";  // fonts/<name>.ttf

struct TextTexture {
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;  // pixels
};

class TextCache {
 public:
  enum Align { Left, Center, Right };
  enum Style { Plain = 0, Bold = 1, Italic = 2 };

  explicit TextCache(SDL_Renderer* renderer);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // nullptr for empty text or when the font is missing.
  const TextTexture* Get(std::string_view text, int pixelSize, int style, Align align = Left);
  // The font's ascent in pixels (baseline below the top of a line); 0 without a font.
  int Ascent(int pixelSize, int style);
  void EndFrame();

  // The font's bytes from the asset folders; nullopt, with one log line a run, when missing.
  static std::optional<std::string> LoadFont();

 private:
  struct Entry {
    std::string text;
    int size = 0;
    int style = 0;
    TextTexture tex;
    uint64_t lastUsed = 0;
  };
  TTF_Font* Font(int pixelSize, int style);

  SDL_Renderer* renderer_;
  std::optional<std::string> font_;  // SDL_ttf reads the glyphs from here while a font is open
  std::unordered_map<uint64_t, Entry> entries_;
  std::unordered_map<int, TTF_Font*> fonts_;
  uint64_t frame_ = 0;
};

}  // namespace lg::sdl
