// Atlas text is the picture SDL_ttf makes of the whole string: glyph cells laid out one by one
// (hinted advances, the font's kerning pairs, the pen's whole pixel, the segment's box) and
// drawn from the atlas pages compose, pixel for pixel, to what TTF_RenderUTF8_Blended_Wrapped
// renders for the string, as the per-text textures did.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/loading/asset_database.h"
#include "platform/sdl/sdl_draw.h"
#include "platform/sdl/sdl_text.h"

namespace lg {
namespace {

// The alpha of a white ARGB surface's pixel.
int Alpha(SDL_Surface* s, int x, int y) {
  const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                                    static_cast<ptrdiff_t>(y) * s->pitch);
  return static_cast<int>((row[x] & s->format->Amask) >> s->format->Ashift);
}

class TextLayout : public ::testing::Test {
 protected:
  static constexpr int kW = 1200, kH = 160;
  void SetUp() override {
    Log::SetEcho(false);
    AssetDatabase::Instance().SetFolders({LAWNGUARD_GENERATED_ASSETS});
    font_ = sdl::TextCache::LoadFont();
    ASSERT_TRUE(font_) << "the build's font";
    ASSERT_TRUE(sdl::TextCache::LoadKerning()) << "the build's kerning pairs";
    target_ = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer_ = SDL_CreateSoftwareRenderer(target_);
    ASSERT_NE(renderer_, nullptr);
    drawer_ = std::make_unique<sdl::FrameDrawer>(renderer_);
    drawer_->Draw();  // takes the target's size
  }
  void TearDown() override {
    drawer_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(target_);
    AssetDatabase::Instance().SetFolders({});
  }

  // SDL_ttf's picture of the whole string, as the per-text textures were made.
  SDL_Surface* Reference(const std::string& text, int px, bool bold) {
    SDL_RWops* rw = SDL_RWFromConstMem(font_->data(), static_cast<int>(font_->size()));
    TTF_Font* f = TTF_OpenFontRW(rw, 1, px);
    if (!f) return nullptr;
    TTF_SetFontStyle(f, bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), {255, 255, 255, 255}, 0);
    TTF_CloseFont(f);
    SDL_Surface* argb = s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    SDL_FreeSurface(s);
    return argb;
  }

  // The laid-out glyphs drawn one at a time and their inks put together as SDL_ttf puts them
  // (or-ing the coverage where glyphs touch); alpha by row, `w`×`h` the layout's box.
  std::vector<int> Composed(const std::string& text, int px, bool bold, int& w, int& h) {
    TextStyle style;
    style.size = px;
    style.bold = bold;
    float bw = 0, bh = 0;
    const auto pieces = drawer_->LayoutText(text, style, 1, sdl::TextCache::Left, bw, bh, false);
    w = static_cast<int>(bw);
    h = static_cast<int>(bh);
    std::vector<int> alpha(static_cast<size_t>(kW) * kH, 0);
    for (const auto& p : pieces) {
      SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
      SDL_RenderClear(renderer_);
      SDL_FPoint uv[4];
      p.Corners(uv);
      const SDL_FPoint c[4] = {
          {p.x, p.y + p.h}, {p.x + p.w, p.y + p.h}, {p.x + p.w, p.y}, {p.x, p.y}};
      drawer_->Quad(p.texture, c, uv, {255, 255, 255, 255});
      drawer_->Flush();
      SDL_RenderFlush(renderer_);
      for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) alpha[static_cast<size_t>(y * kW + x)] |= Alpha(target_, x, y);
      }
    }
    return alpha;
  }

  std::optional<std::string> font_;
  SDL_Surface* target_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<sdl::FrameDrawer> drawer_;
};

TEST_F(TextLayout, GlyphsFromTheAtlasComposeToSdlTtfsPictureOfTheWholeString) {
  struct Case {
    const char* text;
    int px;
    bool bold;
  };
  // Kerned pairs at sizes where a fraction of a pixel moves the pen's whole pixel ("AV", "Yo",
  // "T." among them), the game's Chinese texts and numbers, bold, a trailing space.
  const Case cases[] = {
      {"AVATAR Wave To Yo, Ty. \"LAWN\"", 24, false},
      {"AVATAR Wave To Yo, Ty. \"LAWN\"", 31, false},
      {"Fly away: Level 25, Pvz {x}", 13, false},
      {"Fly away: Level 25, Pvz {x}", 46, true},
      {"阳光 150 8.8s", 20, false},
      {"第 7 波 — 坚持到第 34 波！", 28, true},
      {"最佳：第 12 波 ", 17, false},
      {"0123456789", 36, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.px) + (c.bold ? " bold" : ""));
    SDL_Surface* ref = Reference(c.text, c.px, c.bold);
    ASSERT_NE(ref, nullptr);
    int w = 0, h = 0;
    const std::vector<int> alpha = Composed(c.text, c.px, c.bold, w, h);
    EXPECT_EQ(w, ref->w);
    EXPECT_EQ(h, ref->h);
    int wrong = 0, firstX = -1;
    for (int y = 0; y < std::min(ref->h, kH); ++y) {
      for (int x = 0; x < std::min(ref->w, kW); ++x) {
        if (alpha[static_cast<size_t>(y * kW + x)] != Alpha(ref, x, y)) {
          if (wrong++ == 0) firstX = x;
        }
      }
    }
    EXPECT_EQ(wrong, 0) << "pixels differ, the first at x " << firstX;
    SDL_FreeSurface(ref);
  }
}

}  // namespace
}  // namespace lg
