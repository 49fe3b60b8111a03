#include "platform/sdl/sdl_text.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/loading/asset_database.h"

namespace lg::sdl {

namespace {
constexpr uint64_t kKeepFrames = 180;  // an unused text lives this many drawn frames

uint64_t Key(std::string_view text, int size, int style) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char ch : text) h = (h ^ ch) * 1099511628211ull;
  h = (h ^ static_cast<uint64_t>(size)) * 1099511628211ull;
  return (h ^ static_cast<uint64_t>(style)) * 1099511628211ull;
}
}  // namespace

std::optional<std::string> TextCache::LoadFont() {
  std::optional<std::string> bytes;
  if (auto file = AssetDatabase::Instance().Find("fonts", kFontName, {".ttf"})) {
    bytes = AssetDatabase::ReadFile(*file);
  }
  static bool logged = false;
  if (!bytes && !logged) {
    logged = true;
    Log::Write(std::string("font missing: fonts/") + kFontName +
               ".ttf is in no asset folder (the build writes it to generated-assets/); text is "
               "not drawn");
  }
  return bytes;
}

TextCache::TextCache(SDL_Renderer* renderer) : renderer_(renderer), font_(LoadFont()) {
  if (font_ && !TTF_WasInit() && TTF_Init() != 0) {
    Log::Write(std::string("SDL_ttf: ") + TTF_GetError());
  }
}

TextCache::~TextCache() {
  for (auto& [key, e] : entries_) SDL_DestroyTexture(e.tex.texture);
  for (auto& [key, f] : fonts_) TTF_CloseFont(f);
}

TTF_Font* TextCache::Font(int pixelSize, int style) {
  if (!font_ || !TTF_WasInit()) return nullptr;
  int key = pixelSize * 4 + (style & 3);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  SDL_RWops* rw = SDL_RWFromConstMem(font_->data(), static_cast<int>(font_->size()));
  TTF_Font* f = rw ? TTF_OpenFontIndexRW(rw, 1, pixelSize, 0) : nullptr;
  if (!f) {
    Log::Write(std::string("cannot open font fonts/") + kFontName + ".ttf: " + TTF_GetError());
  } else {
    TTF_SetFontStyle(
        f, ((style & Bold) ? TTF_STYLE_BOLD : 0) | ((style & Italic) ? TTF_STYLE_ITALIC : 0));
  }
  fonts_.emplace(key, f);
  return f;
}

int TextCache::Ascent(int pixelSize, int style) {
  TTF_Font* f = Font(std::clamp(pixelSize, 4, 400), style);
  return f ? TTF_FontAscent(f) : 0;
}

const TextTexture* TextCache::Get(std::string_view text, int pixelSize, int fontStyle,
                                  Align align) {
  if (text.empty()) return nullptr;
  pixelSize = std::clamp(pixelSize, 4, 400);
  const int style = (fontStyle & 3) | (static_cast<int>(align) << 2);
  uint64_t key = Key(text, pixelSize, style);
  auto it = entries_.find(key);
  if (it != entries_.end() && it->second.text == text && it->second.size == pixelSize &&
      it->second.style == style) {
    it->second.lastUsed = frame_;
    return it->second.tex.texture ? &it->second.tex : nullptr;
  }
  TTF_Font* f = Font(pixelSize, fontStyle);
  if (!f) return nullptr;
  Entry& e = entries_[key];
  SDL_DestroyTexture(e.tex.texture);
  e = Entry{std::string(text), pixelSize, style, {}, frame_};
  TTF_SetFontWrappedAlign(f, align == Left    ? TTF_WRAPPED_ALIGN_LEFT
                             : align == Right ? TTF_WRAPPED_ALIGN_RIGHT
                                              : TTF_WRAPPED_ALIGN_CENTER);
  SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, e.text.c_str(), {255, 255, 255, 255}, 0);
  if (!s) return nullptr;
  e.tex.texture = SDL_CreateTextureFromSurface(renderer_, s);
  e.tex.width = s->w;
  e.tex.height = s->h;
  SDL_FreeSurface(s);
  if (e.tex.texture) SDL_SetTextureScaleMode(e.tex.texture, SDL_ScaleModeLinear);
  return e.tex.texture ? &e.tex : nullptr;
}

void TextCache::EndFrame() {
  ++frame_;
  if (frame_ % 60 != 0) return;
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.lastUsed + kKeepFrames < frame_) {
      SDL_DestroyTexture(it->second.tex.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace lg::sdl
