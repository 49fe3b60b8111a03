#include "render.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <vector>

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

// An ellipsis drawn by the font comes out as square dots that bold and the outline run together
// into a dash; labels draw round dots of their own in its place, where the font puts its dots.
constexpr char32_t kEllipsis = 0x2026;

struct Dots {
  int count = 0;       // 3 per ellipsis
  double step = 0;     // pixels between dot centres
  double radius = 0;   // of the fill
  double centreY = 0;  // from the top of the fill pass
  double firstX = 0;   // centre of the first dot, from the run's start
  int advance = 0;     // the run's width
};

// One piece of the line: text the font draws, or a run of ellipses.
struct Piece {
  std::string text;
  int ellipses = 0;
};

std::vector<Piece> splitAtEllipses(const std::string& text) {
  std::vector<Piece> out;
  std::size_t i = 0;
  const std::string mark = "\xE2\x80\xA6";  // U+2026 in UTF-8
  while (i < text.size()) {
    std::size_t at = text.find(mark, i);
    if (at != i) {
      out.push_back({text.substr(i, at == std::string::npos ? std::string::npos : at - i), 0});
      if (at == std::string::npos) break;
    }
    int n = 0;
    while (text.compare(at, mark.size(), mark) == 0) {
      ++n;
      at += mark.size();
    }
    out.push_back({"", n});
    i = at;
  }
  return out;
}

Dots measureDots(TTF_Font* f, int ellipses, int outlineWidth) {
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  TTF_GlyphMetrics32(f, kEllipsis, &minx, &maxx, &miny, &maxy, &advance);
  Dots d;
  d.count = 3 * ellipses;
  d.advance = advance * ellipses;
  d.step = advance / 3.0;
  // As big as the font's bold dot, but always a clear gap between two outlined dots.
  d.radius = std::min(0.75 * (maxy - miny), (d.step - 2.0 * outlineWidth) * 0.39);
  d.radius = std::max(d.radius, 1.0);
  d.centreY = TTF_FontAscent(f) - (miny + maxy) / 2.0;
  d.firstX = d.step / 2.0;
  return d;
}

// Paints round dots of `colour` grown by `grow` pixels, anti-aliased, over `out` at (x0, y0).
void paintDots(SDL_Surface* out, const Dots& d, double x0, double y0, double grow, SDL_Color colour,
               bool under) {
  const double r = d.radius + grow;
  auto* px = static_cast<Uint8*>(out->pixels);
  for (int k = 0; k < d.count; ++k) {
    const double cx = x0 + d.firstX + k * d.step, cy = y0 + d.centreY;
    for (int y = std::max(0, static_cast<int>(cy - r - 1));
         y < std::min(out->h, static_cast<int>(cy + r + 2)); ++y) {
      for (int x = std::max(0, static_cast<int>(cx - r - 1));
           x < std::min(out->w, static_cast<int>(cx + r + 2)); ++x) {
        const double dist = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
        const double cover = std::clamp(r + 0.5 - dist, 0.0, 1.0);
        if (cover <= 0) continue;
        Uint8* p = px + y * out->pitch + x * 4;  // RGBA32: bytes r, g, b, a
        const double a = p[3] / 255.0;
        if (under) {  // the outline pass: same colour as the ground, only more cover
          p[0] = colour.r;
          p[1] = colour.g;
          p[2] = colour.b;
          p[3] = static_cast<Uint8>(std::lround(255 * std::max(a, cover)));
          continue;
        }
        const double outA = cover + a * (1 - cover);
        auto mix = [&](Uint8 dst, Uint8 src) {
          return static_cast<Uint8>(std::lround((src * cover + dst * a * (1 - cover)) / outA));
        };
        p[0] = mix(p[0], colour.r);
        p[1] = mix(p[1], colour.g);
        p[2] = mix(p[2], colour.b);
        p[3] = static_cast<Uint8>(std::lround(255 * outA));
      }
    }
  }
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
  const int ow = label.outlineWidth;

  // Each text piece as a fill pass and an outline pass (outlineWidth larger on every side).
  struct Drawn {
    SurfacePtr front, back;
    Dots dots;
    int x = 0;  // of the fill pass, from the left of the line
  };
  std::vector<Drawn> drawn;
  int width = 0;
  for (const Piece& piece : splitAtEllipses(label.text)) {
    Drawn d;
    d.x = width;
    if (piece.ellipses > 0) {
      d.dots = measureDots(f.get(), piece.ellipses, ow);
      width += d.dots.advance;
    } else {
      TTF_SetFontOutline(f.get(), 0);
      SurfacePtr front(TTF_RenderUTF8_Blended(f.get(), piece.text.c_str(), fill));
      if (!front) throw RenderError(label.name + ": cannot render text: " + TTF_GetError());
      d.front = toRgba(front.get());
      if (ow > 0) {
        TTF_SetFontOutline(f.get(), ow);
        SurfacePtr back(TTF_RenderUTF8_Blended(f.get(), piece.text.c_str(), edge));
        TTF_SetFontOutline(f.get(), 0);
        if (!back) throw RenderError(label.name + ": cannot render outline: " + TTF_GetError());
        d.back = toRgba(back.get());
      }
      width += d.front->w;
    }
    drawn.push_back(std::move(d));
  }

  const int w = width + 2 * ow + 2 * kMargin;
  const int h = TTF_FontHeight(f.get()) + 2 * ow + 2 * kMargin;
  SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
  if (!out) throw RenderError(label.name + ": cannot create surface: " + SDL_GetError());
  // Fully transparent, but in the colour of the lowest pass so blended edges keep their hue.
  const SDL_Color base = ow > 0 ? edge : fill;
  SDL_FillRect(out.get(), nullptr, SDL_MapRGBA(out->format, base.r, base.g, base.b, 0));
  // Every outline first, so no piece's outline covers its neighbour's fill.
  const int left = kMargin + ow, top = kMargin + ow;
  for (const Drawn& d : drawn) {
    if (d.back) {
      SDL_SetSurfaceBlendMode(d.back.get(), SDL_BLENDMODE_BLEND);
      SDL_Rect at{left + d.x - ow, top - ow, d.back->w, d.back->h};
      SDL_BlitSurface(d.back.get(), nullptr, out.get(), &at);
    } else if (d.dots.count > 0 && ow > 0) {
      paintDots(out.get(), d.dots, left + d.x, top, ow, edge, true);
    }
  }
  for (const Drawn& d : drawn) {
    if (d.front) {
      SDL_SetSurfaceBlendMode(d.front.get(), SDL_BLENDMODE_BLEND);
      SDL_Rect at{left + d.x, top, d.front->w, d.front->h};
      SDL_BlitSurface(d.front.get(), nullptr, out.get(), &at);
    } else if (d.dots.count > 0) {
      paintDots(out.get(), d.dots, left + d.x, top, 0, fill, false);
    }
  }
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
