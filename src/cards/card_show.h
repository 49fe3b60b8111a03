// The labels of a seed card: the price on the child "Price" and, while the card cools down,
// the time left on the child "CD" ("7.5s", one decimal). Both are drawn just over the card's
// own sprite. A card that turns a press down ("OnRefuse") shakes, blushes and flashes its
// price red for a moment. Needs a Card on the same object.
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

  static constexpr float REFUSE_TIME = 0.4f;    // seconds of the "no", in real time
  static constexpr float SHAKE = 0.07f;         // world units either side
  static constexpr float SHAKE_PER_SECOND = 9;  // swings
  static constexpr Color REFUSE_COLOR{0.85f, 0.1f, 0.08f, 1};
  // Over the whole card, so the "no" shows under a finger or a tooltip too.
  static constexpr Color REFUSE_TINT{1, 0.62f, 0.58f, 1};

  Ref<Card> card;
  Ref<TextRenderer> cdText;
  Ref<TextRenderer> priceText;
  float refuseLeft = 0;  // seconds of the "no" still to show; 0 when none

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnRefuse();

  // Seconds left as the label shows them: one decimal, halves away from zero, then "s".
  static std::string FormatCooldown(float seconds);

 private:
  void ShowRefusal();
  Vec3 restPos_;      // the card's local position before it shook
  Color priceColor_;  // the price's own colour
  Color cardColor_;   // the card sprite's own colour
};

}  // namespace game
