#include "cards/card_description.h"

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

Rect CardDescription::BoxRect(Vec3 screen, int screenHeight) {
  return {screen.x + 50, static_cast<float>(screenHeight) - screen.y - 20, 200, 90};
}

void CardDescription::OnGUI() {
  Camera* cam = Camera::main();
  if (!cam) return;
  GUIStyle& box = GUI::skin().box;
  box.fontSize = 18;
  box.fontStyle = FontStyle::Bold;
  box.alignment = TextAnchor::MiddleCenter;
  box.richText = true;
  if (text_.empty()) text_ = "<color=white>" + description + "</color>";
  GUI::Box(BoxRect(cam->WorldToScreenPoint(transform().position()), Screen::height()), text_);
}

}  // namespace game
