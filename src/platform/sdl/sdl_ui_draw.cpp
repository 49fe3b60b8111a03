// The screen-space UI (canvases) and then the GUI boxes, drawn over the world.
#include "platform/sdl/sdl_draw.h"
#include "platform/ui/gui.h"
#include "platform/ui/ui.h"

namespace lg::sdl {

namespace {

// Whatever is neither left nor right is centred.
TextCache::Align ToAlign(TextAlignment a) {
  return a == TextAlignment::Left    ? TextCache::Left
         : a == TextAlignment::Right ? TextCache::Right
                                     : TextCache::Center;
}
}  // namespace

void FrameDrawer::DrawUi() {
  // Needed to turn canvas rectangles over: at a height of 600, one at y 100 and 50 high starts 600
  // - 100 - 50 = 450 from the top. The GUI boxes further down are used as they are.
  const float H = static_cast<float>(outH_);
  if (UiWorld* ui = UiWorld::Get()) {
    for (const UiDrawItem& it : ui->DrawList()) {
      // Screen rectangles are y up from the bottom-left.
      const SDL_FRect r{it.rect.x, H - it.rect.y - it.rect.height, it.rect.width, it.rect.height};
      if (it.image) {
        const SDL_Color c = ToSdl(it.color);
        if (c.a == 0) continue;
        // An image without a sprite is a plain rectangle in its colour.
        if (!it.image->sprite) {
          FillRect(r.x, r.y, r.w, r.h, c);
          continue;
        }
        // Corners run bottom left, bottom right, top right, top left. `uv` lists them in the same
        // order, with v 1 at the bottom, so the two arrays must change together.
        const SDL_FPoint p[4] = {
            {r.x, r.y + r.h}, {r.x + r.w, r.y + r.h}, {r.x + r.w, r.y}, {r.x, r.y}};
        const SDL_FPoint uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        Picture(*it.image->sprite, p, uv, c);
      } else if (it.text && !it.text->text.empty()) {
        TextStyle base;
        base.color = it.color;
        base.size = it.text->fontSize;
        ScreenText(it.text->text, base, it.scale, ToAlign(it.text->alignment), VAlign::Middle, r);
      }
    }
  }
  if (GuiLayer* gui = GuiLayer::Get()) {
    for (const GuiBox& box : gui->boxes()) {
      const GUIStyle& st = box.style;
      const SDL_FRect r{box.rect.x, box.rect.y, box.rect.width, box.rect.height};
      if (st.background.a > 0) FillRect(r.x, r.y, r.w, r.h, ToSdl(st.background));
      if (box.text.empty()) continue;
      // The alignment's number holds the column in its remainder by 3 and the row in its quotient:
      // 5 is right (5 % 3 = 2) and middle (5 / 3 = 1). Reordering the enum would break this.
      const int a = static_cast<int>(st.alignment);
      const auto align = a % 3 == 0   ? TextCache::Left
                         : a % 3 == 1 ? TextCache::Center
                                      : TextCache::Right;
      const auto valign = a / 3 == 0 ? VAlign::Top : a / 3 == 1 ? VAlign::Middle : VAlign::Bottom;
      TextStyle base;
      base.color = st.textColor;
      base.size = st.fontSize;
      base.bold = st.fontStyle == FontStyle::Bold || st.fontStyle == FontStyle::BoldAndItalic;
      base.italic = st.fontStyle == FontStyle::Italic || st.fontStyle == FontStyle::BoldAndItalic;
      // The padding comes off both sides, hence twice from the width and height.
      const SDL_FRect inner{r.x + kGuiBoxPadding, r.y + kGuiBoxPadding, r.w - 2 * kGuiBoxPadding,
                            r.h - 2 * kGuiBoxPadding};
      ScreenText(box.text, base, 1, align, valign, inner, st.richText);
    }
  }
}

}  // namespace lg::sdl
