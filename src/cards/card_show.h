// The labels of a seed card: the price on the child "Price" and, while the card cools down,
// the time left on the child "CD" ("7.5s", one decimal). Both are drawn just over the card's
// own sprite. Needs a Card on the same object.
#pragma once

#include <string>

#include "platform/core/engine.h"
#include "platform/drawing/render.h"

namespace game {
using namespace lg;

class Card;

class CardShow : public Component {
  LG_COMPONENT(CardShow)
 public:
  static void Describe(TypeBuilder& t);

  Ref<Card> card;
  Ref<TextRenderer> cdText;

  void Awake() override;
  void Start() override;
  void Update() override;

  // Seconds left as the label shows them: one decimal, halves away from zero, then "s".
  static std::string FormatCooldown(float seconds);
};

}  // namespace game
