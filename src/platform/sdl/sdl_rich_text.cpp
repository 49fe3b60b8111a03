// Rich-text layout shared by text meshes, UI texts and GUI boxes: runs of one style are
// rendered as separate cached textures and placed on a common baseline per line.
#include <algorithm>
#include <cmath>

#include "platform/sdl/sdl_draw.h"

namespace lg::sdl {

// Works in two passes. The first splits the runs at newlines, puts each piece at the current line
// width and collects the line's largest ascent and descent. Only then are the block width and
// baselines known, so the second pass sets the alignment shift and y. The result refers to
// pieces_, which the next call overwrites, so use it before laying out other text.
const std::vector<FrameDrawer::TextPiece>& FrameDrawer::LayoutText(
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
      // Without a texture to measure, the descent is taken as a quarter of the pixel size: 5 for
      // 20 pixels.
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
    // Each newline closes a line, and the rest of the run goes on in the next one. A run without a
    // newline leaves its line open, so the following run continues beside it.
    while (true) {
      const size_t nl = rest.find('\n');
      std::string_view segment = rest.substr(0, nl);
      // An empty segment, or one that cannot be rendered, gives null and adds no piece or width.
      if (const TextTexture* t = text_.Get(segment, px, style)) {
        const float ascent = static_cast<float>(text_.Ascent(px, style));
        const float w = static_cast<float>(t->width), h = static_cast<float>(t->height);
        pieces_.push_back({t->texture, line.width, 0, w, h, ToSdl(run.style.color)});
        pieceAscent_.push_back(ascent);
        line.width += w;
        line.ascent = std::max(line.ascent, ascent);
        line.descent = std::max(line.descent, h - ascent);
      }
      if (nl == std::string_view::npos) break;
      closeLine();
      rest = rest.substr(nl + 1);
    }
  }
  // Closes the last line, which has no newline of its own. Text ending in a newline therefore gets
  // an extra empty line.
  closeLine();
  for (const Line& l : lines_) width = std::max(width, l.width);
  float top = 0;
  for (const Line& l : lines_) {
    const float shift = align == TextCache::Left    ? 0
                        : align == TextCache::Right ? width - l.width
                                                    : (width - l.width) / 2;
    for (size_t i = l.first; i < l.end; ++i) {
      pieces_[i].x += shift;
      // Smaller pieces are pushed down to share the baseline: on a line with ascent 30, a piece
      // with ascent 20 starts 10 pixels below the line's top.
      pieces_[i].y = top + l.ascent - pieceAscent_[i];
    }
    top += l.ascent + l.descent;
  }
  height = top;
  return pieces_;
}

// Places the whole text block inside r, while LayoutText has already aligned the lines within the
// block. A block 120 wide centred in a rectangle 200 wide starts 40 pixels in. Nothing is clipped
// or shrunk here, so a larger block spills over r.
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
  // Corners run bottom-left, bottom-right, top-right, top-left, with v 1 at the bottom. The points
  // in c must keep the same order or the glyphs come out flipped.
  const SDL_FPoint uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  for (const TextPiece& p : pieces) {
    // Whole pixels keep screen text sharp.
    const float px = std::round(ox + p.x), py = std::round(oy + p.y);
    const SDL_FPoint c[4] = {{px, py + p.h}, {px + p.w, py + p.h}, {px + p.w, py}, {px, py}};
    Quad(p.texture, c, uv, p.color);
  }
}

}  // namespace lg::sdl
