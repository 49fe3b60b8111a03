// The hover description of a seed card: while the pointer is over the card's collider, a box
// beside the card shows `description` (rich text allowed) in white. Drawn in the
// immediate-mode pass; switched off while the pointer is elsewhere. Needs a Card and a 2D
// collider on the same object.
#pragma once

#include <string>

#include "platform/core/engine.h"
#include "platform/drawing/camera.h"
#include "platform/drawing/text_metrics.h"

namespace game {
using namespace lg;

class Card;

class CardDescription : public Component {
  LG_COMPONENT(CardDescription)
 public:
  static void Describe(TypeBuilder& t);

  std::string description;
  Ref<Card> card;

  void Awake() override;
  void OnMouseEnter() override { SetEnabled(true); }
  void OnMouseExit() override { SetEnabled(false); }
  void OnGUI() override;

  // The box for a card at `screen` (pixels, y up) on a screen `screenHeight` pixels high, big
  // enough for a text of `text` pixels: pixels, y down from the top.
  static Rect BoxRect(Vec3 screen, int screenHeight, TextExtent text);

 private:
  std::string text_;   // the box's text, built once
  TextExtent extent_;  // its size as drawn, measured with it
};

}  // namespace game
