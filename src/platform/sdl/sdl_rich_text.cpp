// Rich-text layout shared by text meshes, UI texts and GUI boxes: each run of one style is
// laid out glyph by glyph from the atlas, and the runs of a line share a common baseline.
#include <algorithm>
#include <cmath>

#include "platform/sdl/sdl_draw.h"

namespace lg::sdl {

namespace {
int FloorPixel(int pen64) { return pen64 >> 6; }  // FreeType's FT_FLOOR, in whole pixels
}  // namespace

void FrameDrawer::AddSegment(std::string_view segment, int px, int style, SDL_Color color,
                             Line& line) {
  // As SDL_ttf lays out a string it shapes: the pen moves in 1/64 pixel by each glyph's
  // hinted advance and the kerning of the pair it starts, and each glyph's ink starts at the
  // pen's whole pixel. The segment's box runs from the leftmost ink (or the start) to the
  // furthest ink or the pen's end, and from the highest ink (or the line's top) down.
  const size_t first = pieces_.size();
  int pen = 0, minx = 0, maxx = 0, top = 0, bottom = text_.LineHeight(px, style);
  bool any = false;
  char32_t prev = 0;
  for (size_t at = 0; at < segment.size();) {
    const char32_t ch = NextChar(segment, at);
    const Glyph* g = text_.GlyphFor(ch, px, style);
    if (!g) continue;
    if (any) pen += text_.Kern(prev, ch, px);
    const int x = FloorPixel(pen);
    minx = std::min(minx, x + g->minx);
    maxx = std::max(maxx, x + g->maxx);
    top = std::min(top, g->top);
    bottom = std::max(bottom, g->bottom);
    if (g->image) {
      pieces_.push_back({g->image.texture, g->image.uv, static_cast<float>(x - g->xstart),
                         static_cast<float>(-g->ystart), static_cast<float>(g->width),
                         static_cast<float>(g->height), color});
    }
    pen += g->advance * 64;
    any = true;
    prev = ch;
  }
  if (!any) return;
  maxx = std::max(maxx, FloorPixel(pen));
  // A glyph reaching above the line's top moves the whole segment down, as it moved the
  // string in its texture; the segment is at least a line skip high.
  const float ascent = static_cast<float>(text_.Ascent(px, style));
  const float left = line.width - static_cast<float>(minx);
  for (size_t i = first; i < pieces_.size(); ++i) {
    pieces_[i].x += left;
    pieces_[i].y -= static_cast<float>(top);
    pieceAscent_.push_back(ascent);
  }
  const int height = std::max(bottom - top, text_.LineSkip(px, style));
  line.width += static_cast<float>(maxx - minx);
  line.ascent = std::max(line.ascent, ascent);
  line.descent = std::max(line.descent, static_cast<float>(height) - ascent);
}

const std::vector<FrameDrawer::TextPiece>& FrameDrawer::LayoutText(
    std::string_view text, const TextStyle& base, float scale, TextCache::Align align, float& width,
    float& height, bool rich) {
  // Laid out again when the atlas pages were emptied on the way (the glyphs laid out before
  // went with them).
  const uint64_t generation = atlas_.generation();
  const auto& pieces = LayoutOnce(text, base, scale, align, width, height, rich);
  return atlas_.generation() == generation
             ? pieces
             : LayoutOnce(text, base, scale, align, width, height, rich);
}

const std::vector<FrameDrawer::TextPiece>& FrameDrawer::LayoutOnce(
    std::string_view text, const TextStyle& base, float scale, TextCache::Align align, float& width,
    float& height, bool rich) {
  pieces_.clear();
  lines_.clear();
  pieceAscent_.clear();
  width = height = 0;
  if (rich) {
    ParseRichText(text, base, runs_);
  } else {
    runs_.clear();
    runs_.push_back({text, base});
  }
  Line line{0, 0, 0, 0, 0};
  auto closeLine = [&] {
    if (line.first == pieces_.size()) {  // an empty line still takes the base height
      int px = std::max(1, static_cast<int>(std::lround(static_cast<float>(base.size) * scale)));
      line.ascent = static_cast<float>(text_.Ascent(px, TextCache::Plain));
      line.descent = static_cast<float>(px) * 0.25f;
    }
    line.end = pieces_.size();
    lines_.push_back(line);
    line = Line{pieces_.size(), 0, 0, 0, 0};
  };
  for (const TextRun& run : runs_) {
    const int px =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(run.style.size) * scale)));
    const int style =
        (run.style.bold ? TextCache::Bold : 0) | (run.style.italic ? TextCache::Italic : 0);
    std::string_view rest = run.text;
    while (true) {
      const size_t nl = rest.find('\n');
      AddSegment(rest.substr(0, nl), px, style, ToSdl(run.style.color), line);
      if (nl == std::string_view::npos) break;
      closeLine();
      rest = rest.substr(nl + 1);
    }
  }
  closeLine();
  for (const Line& l : lines_) width = std::max(width, l.width);
  float top = 0;
  for (const Line& l : lines_) {
    const float shift = align == TextCache::Left    ? 0
                        : align == TextCache::Right ? width - l.width
                                                    : (width - l.width) / 2;
    for (size_t i = l.first; i < l.end; ++i) {
      pieces_[i].x += shift;
      pieces_[i].y += top + l.ascent - pieceAscent_[i];
    }
    top += l.ascent + l.descent;
  }
  height = top;
  return pieces_;
}

void FrameDrawer::ScreenText(std::string_view text, const TextStyle& base, float scale,
                             TextCache::Align align, VAlign valign, const SDL_FRect& r, bool rich) {
  float bw = 0, bh = 0;
  const auto& pieces = LayoutText(text, base, scale, align, bw, bh, rich);
  const float ox = align == TextCache::Left    ? r.x
                   : align == TextCache::Right ? r.x + r.w - bw
                                               : r.x + (r.w - bw) / 2;
  const float oy = valign == VAlign::Top      ? r.y
                   : valign == VAlign::Bottom ? r.y + r.h - bh
                                              : r.y + (r.h - bh) / 2;
  for (const TextPiece& p : pieces) {
    // Whole pixels keep screen text sharp.
    const float px = std::round(ox + p.x), py = std::round(oy + p.y);
    const SDL_FPoint c[4] = {{px, py + p.h}, {px + p.w, py + p.h}, {px + p.w, py}, {px, py}};
    SDL_FPoint uv[4];
    p.Corners(uv);
    Quad(p.texture, c, uv, p.color);
  }
}

}  // namespace lg::sdl
