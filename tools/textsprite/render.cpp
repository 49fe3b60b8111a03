#include "render.h"

#include <cstdio>
#include <fstream>

#include <SDL_image.h>
#include <nlohmann/json.hpp>

namespace lg::textsprite {
namespace {

struct FontDeleter {
  void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};
using FontPtr = std::unique_ptr<TTF_Font, FontDeleter>;

std::string hex(char32_t cp) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
  return buf;
}

SurfacePtr toRgba(SDL_Surface* s) {
  return SurfacePtr(SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0));
}

}  // namespace

SurfacePtr renderLabel(const std::filesystem::path& font, const Label& label) {
  if (!std::filesystem::is_regular_file(font)) {
    throw RenderError("font not found: " + font.string());
  }
  FontPtr f(TTF_OpenFont(font.c_str(), label.size));
  if (!f) throw RenderError("cannot open font " + font.string() + ": " + TTF_GetError());
  for (char32_t cp : decodeUtf8(label.text)) {
    if (!TTF_GlyphIsProvided32(f.get(), static_cast<Uint32>(cp))) {
      throw RenderError(label.name + ": font " + font.filename().string() + " has no glyph " +
                        hex(cp));
    }
  }
  TTF_SetFontStyle(f.get(), label.bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
  TTF_SetFontHinting(f.get(), TTF_HINTING_LIGHT);

  const SDL_Color fill{label.fill[0], label.fill[1], label.fill[2], 255};
  const SDL_Color edge{label.outline[0], label.outline[1], label.outline[2], 255};
  TTF_SetFontOutline(f.get(), 0);
  SurfacePtr front(TTF_RenderUTF8_Blended(f.get(), label.text.c_str(), fill));
  if (!front) throw RenderError(label.name + ": cannot render text: " + TTF_GetError());
  SurfacePtr back;
  if (label.outlineWidth > 0) {
    TTF_SetFontOutline(f.get(), label.outlineWidth);
    back.reset(TTF_RenderUTF8_Blended(f.get(), label.text.c_str(), edge));
    TTF_SetFontOutline(f.get(), 0);
    if (!back) throw RenderError(label.name + ": cannot render outline: " + TTF_GetError());
  }

  // The outline pass is outlineWidth larger on every side than the fill pass.
  const int ow = label.outlineWidth;
  const int w = (back ? back->w : front->w) + 2 * kMargin;
  const int h = (back ? back->h : front->h) + 2 * kMargin;
  SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
  if (!out) throw RenderError(label.name + ": cannot create surface: " + SDL_GetError());
  // Fully transparent, but in the colour of the lowest pass so blended edges keep their hue.
  const SDL_Color base = back ? edge : fill;
  SDL_FillRect(out.get(), nullptr, SDL_MapRGBA(out->format, base.r, base.g, base.b, 0));
  if (back) {
    SurfacePtr b = toRgba(back.get());
    SDL_SetSurfaceBlendMode(b.get(), SDL_BLENDMODE_NONE);
    SDL_Rect at{kMargin, kMargin, b->w, b->h};
    SDL_BlitSurface(b.get(), nullptr, out.get(), &at);
  }
  SurfacePtr fr = toRgba(front.get());
  SDL_SetSurfaceBlendMode(fr.get(), SDL_BLENDMODE_BLEND);
  SDL_Rect at{kMargin + ow, kMargin + ow, fr->w, fr->h};
  SDL_BlitSurface(fr.get(), nullptr, out.get(), &at);
  return out;
}

void writeLabel(const std::filesystem::path& dir, const Label& label, SDL_Surface* picture) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) throw RenderError("cannot create " + dir.string() + ": " + ec.message());
  const auto png = dir / (label.name + ".png");
  if (IMG_SavePNG(picture, png.c_str()) != 0) {
    throw RenderError("cannot write " + png.string() + ": " + IMG_GetError());
  }
  const auto side = dir / (label.name + ".sprite.json");
  std::ofstream js(side);
  js << nlohmann::json{{"pixelsPerUnit", label.pixelsPerUnit}, {"pivot", {0.5, 0.5}}}.dump()
     << "\n";
  if (!js) throw RenderError("cannot write " + side.string());
}

}  // namespace lg::textsprite
