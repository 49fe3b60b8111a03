/*
 * Turns characters into measured glyph cells with pictures, and keeps both for reuse. The
 * constructor reads the font's bytes, then the kerning pairs if there is a font, and starts
 * SDL_ttf. GlyphFor takes an open font from Font, measures and renders the character, and puts the
 * picture on an atlas page or in a texture of its own. The line measures use the same font cache
 * and size clamp, so they agree with the glyphs.
 */
#include "platform/sdl/sdl_text.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/loading/asset_database.h"

namespace lg::sdl {

namespace {
// Style takes bits 0 and 1, the size bits 2 to 15 and the character the bits from 16 up. Sizes are
// clamped to 400 before they get here, so the fields cannot overlap. 'A' (65) at size 20 in bold
// gives 4259840 + 80 + 1 = 4259921.
uint64_t Key(char32_t ch, int size, int style) {
  return (static_cast<uint64_t>(ch) << 16) | (static_cast<uint64_t>(size) << 2) |
         static_cast<uint64_t>(style & 3);
}
// Whether any pixel of an ARGB glyph surface shows.
bool Inked(SDL_Surface* s) {
  // The loop below reads 32-bit pixels, so a surface of another depth simply counts as inked.
  if (s->format->BytesPerPixel != 4) return true;
  SDL_LockSurface(s);
  bool any = false;
  for (int y = 0; y < s->h && !any; ++y) {
    // Rows are stepped by the pitch in bytes, which may be more than the width times four.
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                                      static_cast<ptrdiff_t>(y) * s->pitch);
    for (int x = 0; x < s->w && !any; ++x) any = (row[x] & s->format->Amask) != 0;
  }
  SDL_UnlockSurface(s);
  return any;
}

}  // namespace

// `at` must be below the text's size on entry. A malformed sequence moves it by one byte only, so
// decoding picks up again at the very next byte.
char32_t NextChar(std::string_view text, size_t& at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char c = byte(at);
  if (c < 0x80) {
    ++at;
    return c;
  }
  // How many bytes follow the lead byte; 0 for a byte that cannot start a sequence.
  const size_t n = (c & 0xe0) == 0xc0 ? 1 : (c & 0xf0) == 0xe0 ? 2 : (c & 0xf8) == 0xf0 ? 3 : 0;
  if (n == 0 || at + n >= text.size()) {
    ++at;
    return 0xfffd;
  }
  // Keeps the lead byte's payload bits. For E4 B8 AD, n is 2 and the mask 0x0f, so cp goes 0x4,
  // 0x138, 0x4e2d.
  char32_t cp = c & (0x3fu >> n);
  for (size_t k = 1; k <= n; ++k) {
    if ((byte(at + k) & 0xc0) != 0x80) {
      ++at;
      return 0xfffd;
    }
    cp = (cp << 6) | (byte(at + k) & 0x3fu);
  }
  at += n + 1;
  return cp;
}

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

std::optional<Kerning> TextCache::LoadKerning() {
  static bool logged = false;
  // Both failures below share one flag, so only the first of them is logged.
  auto once = [](const std::string& line) {
    if (!logged) Log::Write(line);
    logged = true;
  };
  auto file = AssetDatabase::Instance().Find("fonts", kFontName, {".kern"});
  if (!file) {
    once(std::string("font kerning missing: fonts/") + kFontName +
         ".kern is in no asset folder (the build writes it beside the font); text is not kerned");
    return std::nullopt;
  }
  const std::optional<std::string> text = AssetDatabase::ReadFile(*file, 1 << 20);
  std::string why = "cannot be read";
  std::optional<Kerning> k = text ? Kerning::Parse(*text, why) : std::nullopt;
  if (!k) {
    once(AssetDatabase::Display(*file) + ": " + why + "; text is not kerned");
  }
  return k;
}

TextCache::TextCache(SDL_Renderer* renderer, Atlas& atlas)
    : renderer_(renderer), atlas_(atlas), font_(LoadFont()) {
  if (font_) kerning_ = LoadKerning();
  // A failed start is only logged: Font tests TTF_WasInit again and returns null, so measures are
  // 0 and no glyph is given.
  if (font_ && !TTF_WasInit() && TTF_Init() != 0) {
    Log::Write(std::string("SDL_ttf: ") + TTF_GetError());
  }
}

// Textures on atlas pages belong to the atlas; only the oversized glyphs' own are destroyed here.
// The fonts are closed while `font_`, which they read from, still exists.
TextCache::~TextCache() {
  for (auto& [key, g] : glyphs_) {
    if (g.image.texture && !atlas_.owns(g.image.texture)) SDL_DestroyTexture(g.image.texture);
  }
  for (auto& [key, f] : fonts_) TTF_CloseFont(f);
}

// Pointers that GlyphFor gave out for the dropped glyphs are invalid afterwards. Glyphs with a
// texture of their own stay.
void TextCache::ForgetPaged() {
  for (auto it = glyphs_.begin(); it != glyphs_.end();) {
    it = atlas_.owns(it->second.image.texture) ? glyphs_.erase(it) : std::next(it);
  }
}

TTF_Font* TextCache::Font(int pixelSize, int style) {
  if (!font_ || !TTF_WasInit()) return nullptr;
  int key = pixelSize * 4 + (style & 3);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  // SDL reads the bytes in place, without a copy. The 1 passed on opening makes SDL_ttf close `rw`
  // itself.
  SDL_RWops* rw = SDL_RWFromConstMem(font_->data(), static_cast<int>(font_->size()));
  TTF_Font* f = rw ? TTF_OpenFontIndexRW(rw, 1, pixelSize, 0) : nullptr;
  if (!f) {
    Log::Write(std::string("cannot open font fonts/") + kFontName + ".ttf: " + TTF_GetError());
  } else {
    TTF_SetFontStyle(
        f, ((style & Bold) ? TTF_STYLE_BOLD : 0) | ((style & Italic) ? TTF_STYLE_ITALIC : 0));
  }
  // A null is stored too, so a font that failed to open is neither retried nor logged for every
  // character.
  fonts_.emplace(key, f);
  return f;
}

int TextCache::ClampSize(int pixelSize) { return std::clamp(pixelSize, 4, 400); }

int TextCache::Ascent(int pixelSize, int style) {
  TTF_Font* f = Font(ClampSize(pixelSize), style);
  return f ? TTF_FontAscent(f) : 0;
}

int TextCache::LineHeight(int pixelSize, int style) {
  TTF_Font* f = Font(ClampSize(pixelSize), style);
  return f ? TTF_FontHeight(f) : 0;
}

int TextCache::LineSkip(int pixelSize, int style) {
  TTF_Font* f = Font(ClampSize(pixelSize), style);
  return f ? std::max(TTF_FontHeight(f), TTF_FontLineSkip(f)) : 0;
}

// The pointer outlives later insertions, since an unordered_map does not move its elements when it
// grows. A null result is not cached.
const Glyph* TextCache::GlyphFor(char32_t ch, int pixelSize, int style) {
  pixelSize = ClampSize(pixelSize);
  style &= 3;
  const uint64_t key = Key(ch, pixelSize, style);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
  TTF_Font* f = Font(pixelSize, style);
  // Bold and italic glyphs move the pen as the plain ones do: SDL_ttf slants and thickens
  // the outline, not the advance.
  TTF_Font* plain = Font(pixelSize, Plain);
  Glyph g;
  int miny = 0, maxy = 0, plainMinx = 0, plainMaxx = 0, plainMiny = 0, plainMaxy = 0;
  // Both calls write g.advance, and the plain font's comes second so that its value stays.
  if (!f || !plain ||
      TTF_GlyphMetrics32(f, static_cast<Uint32>(ch), &g.minx, &g.maxx, &miny, &maxy, &g.advance) !=
          0 ||
      TTF_GlyphMetrics32(plain, static_cast<Uint32>(ch), &plainMinx, &plainMaxx, &plainMiny,
                         &plainMaxy, &g.advance) != 0) {
    return nullptr;
  }
  // Ink starting 3 pixels left of the pen (minx -3) gives xstart 3. With ascent 18, maxy 14 and
  // miny -4, top is 4 and bottom 22.
  g.xstart = std::max(0, -g.minx);
  g.top = TTF_FontAscent(f) - maxy;
  g.bottom = g.top + (maxy - miny);
  g.ystart = std::max(0, -g.top);
  g.height = TTF_FontHeight(f);
  if (SDL_Surface* s =
          TTF_RenderGlyph32_Blended(f, static_cast<Uint32>(ch), {255, 255, 255, 255})) {
    g.width = s->w;
    g.height = s->h;
    // Even a measuring cache renders the glyph, because the cell's size comes from the surface.
    if (measureOnly_ || !Inked(s)) {
      // A space: it moves the pen and draws nothing.
    } else if (!atlas_.Pack(s, g.image)) {
      // Too large for a page (a giant size): a texture of its own.
      g.image.texture = SDL_CreateTextureFromSurface(renderer_, s);
      g.image.uv = {0, 0, 1, 1};
      if (g.image.texture) SDL_SetTextureScaleMode(g.image.texture, SDL_ScaleModeLinear);
    }
    SDL_FreeSurface(s);
  }
  return &glyphs_.emplace(key, g).first->second;
}

}  // namespace lg::sdl
