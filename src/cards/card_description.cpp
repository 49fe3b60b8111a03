/*
 * Draws a text box beside a card for as long as the component is enabled. Awake switches it off,
 * the mouse handlers switch it on and off, and OnGUI builds and measures the text on its first
 * pass, then places the box from the card's current screen position.
 */
#include "cards/card_description.h"

#include <algorithm>

#include "cards/card.h"
#include "platform/drawing/camera.h"
#include "platform/drawing/screen.h"
#include "platform/ui/gui.h"

namespace game {

LG_REGISTER_COMPONENT(CardDescription);

void CardDescription::Describe(TypeBuilder& t) {
  t.field("description", &CardDescription::description);
  t.field("card", &CardDescription::card);
}

void CardDescription::Awake() {
  card = GetComponent<Card>();
  SetEnabled(false);
}

// Flips y: a card at (300, 500) on a screen 600 high gets its box at x 350, y 600 - 500 - 20 = 80,
// at least 200 by 90.
Rect CardDescription::BoxRect(Vec3 screen, int screenHeight, TextExtent text) {
  constexpr float kMargin = 6;  // beside the text, inside the padding
  const float w = std::max(200.0f, text.width + 2 * (kGuiBoxPadding + kMargin));
  const float h = std::max(90.0f, text.height + 2 * (kGuiBoxPadding + kMargin));
  return {screen.x + 50, static_cast<float>(screenHeight) - screen.y - 20, w, h};
}

void CardDescription::OnGUI() {
  Camera* cam = Camera::main();
  if (!cam) return;
  GUIStyle& box = GUI::skin().box;
  box.fontSize = 18;
  box.fontStyle = FontStyle::Bold;
  box.alignment = TextAnchor::MiddleCenter;
  box.richText = true;
  if (text_.empty()) {
    text_ = "<color=white>" + description + "</color>";
    if (TextMetrics* metrics = TextMetrics::Current()) {
      extent_ = metrics->Measure(text_, box.fontSize, 1, true, true);
    }
  }
  GUI::Box(BoxRect(cam->WorldToScreenPoint(transform().position()), Screen::height(), extent_),
           text_);
}

}  // namespace game
