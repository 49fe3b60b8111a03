// Text textures from SDL2_ttf with the CJK font (fonts-wqy-microhei). Textures are rendered
// white and tinted at draw time, cached by (text, pixel size, style, alignment) and rendered
// again only when the text changes; entries unused for a few seconds are freed.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace lg::sdl {

inline constexpr const char* kFontFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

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

  static bool FontAvailable();  // logs the missing font once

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
  std::unordered_map<uint64_t, Entry> entries_;
  std::unordered_map<int, TTF_Font*> fonts_;
  uint64_t frame_ = 0;
};

}  // namespace lg::sdl
