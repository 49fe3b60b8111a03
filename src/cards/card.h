// A seed card of the card bar: the plant it plants, its price and cooldown, and whether it can
// be used now. Pressing a usable card ("OnSelect", from HandlerForPlant) hands it to the
// planting handler; once the plant is in, the handler calls Select, which charges the price
// and starts the cooldown. Shows enableSprite while usable and disableSprite otherwise.
// Needs a SpriteRenderer and a 2D collider on its object, and the object named
// "GameController" with a HandlerForPlant in the scene.
#pragma once

#include <cstdint>

#include "core/game_model.h"
#include "platform/core/engine.h"
#include "platform/drawing/render.h"
#include "platform/loading/prefab.h"

namespace game {
using namespace lg;

class HandlerForPlant;

class Card : public Component {
  LG_COMPONENT(Card)
 public:
  // Bits of `state`; usable only when none is set.
  enum State : int32_t { NORMAL = 0, SELECTED = 1, NO_SUN = 2, CD = 4 };

  static void Describe(TypeBuilder& t);

  const Sprite* enableSprite = nullptr;
  const Sprite* disableSprite = nullptr;
  int price = 0;                  // sun
  float cd = 0;                   // seconds of cooldown after each planting
  const Prefab* plant = nullptr;  // what the card plants
  int state = NORMAL;
  GameModel* model = nullptr;
  Ref<HandlerForPlant> plantHandler;
  Ref<SpriteRenderer> renderer;  // the card's own
  float cdTime = 0;              // seconds of cooldown left

  void Awake() override;
  void Update() override;

  // NO_SUN follows the sun; the look follows the state.
  void UpdateUI();
  // Pressed: a usable card hands itself to the planting handler.
  void OnSelect();
  // Its plant went in: charge the price and start the cooldown.
  void Select();
  // The usable or the greyed look, state untouched (the card dialog marks picks with it).
  void SetSprite(bool enable);

  bool Has(State bit) const { return (state & bit) != 0; }
  // Cooling down or short of sun: a press on it is turned down.
  bool Refuses() const { return (state & (NO_SUN | CD)) != 0; }
};

}  // namespace game
